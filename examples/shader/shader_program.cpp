// The triangle's GLSL program: vertices turned and zoomed by the view and
// squeezed to the window's aspect, colours blended across the face.
#include "shader.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

// GLSL 1.10, which is also GLSL ES 1.00 (WebGL's) once the fragment shader
// names its float precision where the language is ES's: no #version line,
// since ES would read "110" as a version it does not know.
const char* const vertexSource = R"(
uniform float turn;
uniform float zoom;
uniform vec2 aspect;
attribute vec2 position;
attribute vec3 colour;
varying vec3 blend;
void main()
{
    float c = cos(turn);
    float s = sin(turn);
    vec2 turned = vec2(c * position.x - s * position.y, s * position.x + c * position.y);
    gl_Position = vec4(turned * zoom * aspect, 0.0, 1.0);
    blend = colour;
}
)";

const char* const fragmentSource = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec3 blend;
void main()
{
    gl_FragColor = vec4(blend, 1.0);
}
)";

std::string InfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<GLchar> log(length > 0 ? length : 1, '\0');
    const auto size = static_cast<GLsizei>(log.size());
    if (isProgram) {
        glGetProgramInfoLog(object, size, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, size, nullptr, log.data());
    }
    const std::string text(log.data());
    return text.empty() ? "no log" : text;
}

GLuint Compile(GLenum stage, const char* source, const char* name)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        SDL_SetError("the %s shader does not compile: %s", name, InfoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLuint BuildTriangleProgram()
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, "vertex");
    if (!vertex) {
        return 0;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, "fragment");
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Fixed places, so that the scene needs no look-up per frame.
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "colour");
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go with it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        SDL_SetError("the triangle's shaders do not link: %s", InfoLog(program, true).c_str());
        glDeleteProgram(program);
        return 0;
    }
    return program;
}
