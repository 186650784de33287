// Emscripten's emulation of OpenGL 1.1 (LEGACY_GL) draws some of GL 1.1
// wrong and says nothing, or says it cryptically: the skeleton says it, on
// the page and the console, for a program declared LEGACY_GL.
//
// The emulation takes a glBegin's vertices as one interleaved array laid
// out by the calls of its first vertex: a vertex given by other calls than
// the first (a glNormal3f or glColor3f once before the first vertex and
// never again, say) shifts every vertex after it, and the picture is
// garbled or empty. Told once for each glBegin mode and calls, and drawn
// on. A glNormal3f or glTexCoord outside glBegin and glEnd is lost, told
// too; before the first glBegin it threw "Cannot set properties of null",
// having no vertices to write into: it has from the start.
// GL_POLYGON and GL_QUAD_STRIP it throws on ("unsupported immediate mode
// 9") as their glEnd draws: they end the program at their first vertex,
// saying what to draw instead.
#if LEGACY_GL_EMULATION
mergeInto(LibraryManager.library, {
  $vantrelFollowImmediateMode__deps: ['$GLImmediate', '$Browser'],
  $vantrelFollowImmediateMode__postset: 'vantrelFollowImmediateMode();',
  $vantrelFollowImmediateMode: function () {
    var modes = ['GL_POINTS', 'GL_LINES', 'GL_LINE_LOOP', 'GL_LINE_STRIP', 'GL_TRIANGLES',
                 'GL_TRIANGLE_STRIP', 'GL_TRIANGLE_FAN', 'GL_QUADS', 'GL_QUAD_STRIP', 'GL_POLYGON'];
    var instead = {8: 'GL_TRIANGLE_STRIP, with the same vertices',
                   9: 'GL_TRIANGLE_FAN, if it is convex'};
    Browser.moduleContextCreatedCallbacks.push(function () {
      GLImmediate.vertexData = GLImmediate.vertexData || GLImmediate.tempData;
    });
    var add = GLImmediate.addRendererComponent;
    var begun = null, first = null, since = [], told = {};
    function Call(component) {
      return ['glVertex', 'glNormal', 'glColor'][component] || 'glTexCoord';
    }
    function Tell(text) {
      if (told[text]) return;
      told[text] = true;
      out(text);
    }
    GLImmediate.addRendererComponent = function (component, size, type) {
      var mode = GLImmediate.mode;
      if (mode < 0) {
        Tell(Call(component) + ' outside glBegin and glEnd is lost: Emscripten\'s emulation of ' +
             'OpenGL 1.1 takes it only inside, for every vertex');
      } else if (GLImmediate.rendererComponents !== begun) {
        // The first call since glBegin, which makes a list of its own.
        begun = GLImmediate.rendererComponents;
        first = null;
        since = [];
        if (instead[mode]) {
          throw 'glBegin(' + modes[mode] + ') is not in Emscripten\'s emulation of OpenGL 1.1 ' +
                '("unsupported immediate mode ' + mode + '"): draw it as ' + instead[mode];
        }
      }
      since.push(Call(component));
      if (component == GLImmediate.VERTEX && mode >= 0) {
        var calls = since.join(', ');
        since = [];
        if (first === null) {
          first = calls;
        } else if (calls != first) {
          Tell('glBegin(' + modes[mode] + '): a vertex given by ' + calls + ' after a first ' +
               'given by ' + first + ': Emscripten\'s emulation of OpenGL 1.1 draws it wrong; ' +
               'give every vertex the same calls in the same order (a colour that stays goes ' +
               'before glBegin)');
        }
      }
      add(component, size, type);
    };
  }
});
// Wherever glBegin is, the check comes with it.
LibraryManager.library['glBegin__deps'].push('$vantrelFollowImmediateMode');
#endif
