# vantrel_add_program(NAME [CAPTION text] SOURCES hook sources...
#                     [WIDTH pixels] [HEIGHT pixels] [DEPTH_BITS bits]
#                     [STENCIL_BITS bits] [ALPHA_BITS bits]
#                     [SAMPLES count] [SWAP_INTERVAL frames] [STEREO ON|OFF]
#                     [MIN_SIZE WxH] [MAX_SIZE WxH] [ASPECT_RATIO W:H]
#                     [FULLSCREEN] [BORDERLESS] [TEXT_INPUT] [FULLSCREEN_CHANGES_MODE]
#                     [LEGACY_GL])
#
# Declares an executable made of the skeleton (entry, start-up, event loop,
# video surface) and the program's own hook sources, which include
# <vantrel/vantrel.h> and define at least PrepareGl, DrawFrame and
# ResizeViewport; the other hooks have defaults.
#
# The window and its OpenGL context, with the defaults vantrel itself has:
#   CAPTION        the window's caption (NAME)
#   WIDTH, HEIGHT  the first size of the window (640, 480)
#   DEPTH_BITS     bits of the depth buffer, 0 for none (16)
#   STENCIL_BITS   bits of the stencil buffer, 0 for none (0)
#   ALPHA_BITS     bits of alpha in the colour buffer, 0 for none (0)
#   SAMPLES        samples per pixel of a multisampled buffer, 0 for none (0)
#   SWAP_INTERVAL  frames each swap waits for, 0 to draw as fast as the
#                  driver presents, 1 for vsync (0)
#   STEREO         ask for a stereo buffer first, then mono (ON)
#   FULLSCREEN     switch to fullscreen as soon as the window opens (off)
#   BORDERLESS     a window without the window manager's frame (off)
#   MIN_SIZE, MAX_SIZE  the smallest and largest size the window may take
#                  while windowed, 0 on a side for no limit there (none)
#   ASPECT_RATIO   the window's width to its height while windowed (any)
#
# They are the defaults of the run's settings, which the program's
# ConfigureProgram hook may change from the command line.
#
# TEXT_INPUT declares that the program takes text (SDL_EnableUNICODE).
# Without it, the X input method starts without the locale's Compose table,
# which saves start-up time: dead keys and Compose sequences then compose
# nothing. It is known before SDL starts, which reads the table as it
# starts, before any hook runs.
#
# FULLSCREEN_CHANGES_MODE makes F1 switch the monitor to the video mode
# nearest the window's size, as SDL 1.2's own fullscreen does. Without it
# fullscreen covers the monitor at the mode it has, and the program draws
# at the monitor's full resolution.
#
# LEGACY_GL declares that the program draws with OpenGL 1.1's fixed pipeline
# (glBegin, the matrix stack). The desktop's OpenGL has it; on the web it is
# Emscripten's emulation on WebGL, which a page of a program without it does
# not carry (it nearly doubles the script). Without it such a program fails
# to link for the web ("undefined symbol: glBegin").
#
# Further sources, libraries and options go on the target as usual:
#   target_sources(NAME PRIVATE ...), target_link_libraries(NAME PRIVATE ...).
# A program built for the web (emcmake) is a page of its own beside its .js
# and .wasm: NAME.html, whose canvas is the window and whose title is the
# caption.
set(vantrel_page_template ${CMAKE_CURRENT_LIST_DIR}/vantrel_page.html.in
    CACHE INTERNAL "The page of a program built for the web")

function(vantrel_add_program name)
    set(settings CAPTION WIDTH HEIGHT DEPTH_BITS STENCIL_BITS ALPHA_BITS SAMPLES SWAP_INTERVAL
        STEREO MIN_SIZE MAX_SIZE ASPECT_RATIO)
    cmake_parse_arguments(PARSE_ARGV 1 arg
        "TEXT_INPUT;FULLSCREEN;BORDERLESS;FULLSCREEN_CHANGES_MODE;LEGACY_GL" "${settings}" "SOURCES")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "vantrel_add_program: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_SOURCES)
        message(FATAL_ERROR "vantrel_add_program(${name}): no hook SOURCES given")
    endif()
    # What the program declared, over the defaults (SetDefaultSettings in
    # core/settings.cpp): each keyword given, as C++ spells it. The caption
    # is the program's name where none is given; the size is kept on the
    # target for scripts/run and the test kit.
    if(NOT DEFINED arg_CAPTION)
        set(arg_CAPTION "${name}")
    endif()
    string(REPLACE "\\" "\\\\" literal "${arg_CAPTION}")
    string(REPLACE "\"" "\\\"" literal "${literal}")
    set(declared "    into.caption = \"${literal}\";\n")
    foreach(setting WIDTH:width HEIGHT:height DEPTH_BITS:depthBits STENCIL_BITS:stencilBits
            ALPHA_BITS:alphaBits SAMPLES:samples SWAP_INTERVAL:swapInterval)
        string(REPLACE ":" ";" setting ${setting})
        list(GET setting 0 keyword)
        list(GET setting 1 field)
        if(NOT DEFINED arg_${keyword})
            continue()
        endif()
        if(NOT arg_${keyword} MATCHES "^[0-9]+$")
            message(FATAL_ERROR
                "vantrel_add_program(${name}): ${keyword} is a whole number, not '${arg_${keyword}}'")
        endif()
        string(APPEND declared "    into.${field} = ${arg_${keyword}};\n")
    endforeach()
    if((DEFINED arg_WIDTH AND arg_WIDTH EQUAL 0) OR (DEFINED arg_HEIGHT AND arg_HEIGHT EQUAL 0))
        message(FATAL_ERROR "vantrel_add_program(${name}): a window is at least 1x1")
    endif()
    vantrel_declare_limits(${name})
    if(DEFINED arg_STEREO)
        if(arg_STEREO)
            string(APPEND declared "    into.stereo = true;\n")
        else()
            string(APPEND declared "    into.stereo = false;\n")
        endif()
    endif()
    foreach(switch FULLSCREEN:fullscreen BORDERLESS:borderless TEXT_INPUT:takesText
            FULLSCREEN_CHANGES_MODE:fullscreenChangesMode)
        string(REPLACE ":" ";" switch ${switch})
        list(GET switch 0 keyword)
        list(GET switch 1 field)
        if(arg_${keyword})
            string(APPEND declared "    into.${field} = true;\n")
        endif()
    endforeach()

    set(settings_source ${CMAKE_CURRENT_BINARY_DIR}/${name}_settings.cpp)
    file(GENERATE OUTPUT ${settings_source} CONTENT
"// The window of ${name}, as its vantrel_add_program declaration has it:
// written over the defaults of each run's settings.
#include <vantrel/vantrel.h>

namespace vantrel {

void DeclareSettings(VantrelSettings& into);
void DeclareSettings(VantrelSettings& into)
{
${declared}}

} // namespace vantrel
")

    # The window's first size for scripts/run and the test kit, which look
    # for it: as declared, or the default's (core/settings.cpp).
    foreach(size WIDTH:640 HEIGHT:480)
        string(REPLACE ":" ";" size ${size})
        list(GET size 0 keyword)
        list(GET size 1 default)
        if(NOT DEFINED arg_${keyword})
            set(arg_${keyword} ${default})
        endif()
    endforeach()

    add_executable(${name} ${arg_SOURCES} ${settings_source})
    target_link_libraries(${name} PRIVATE vantrel::skeleton)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON
        VANTREL_CAPTION "${arg_CAPTION}" VANTREL_WIDTH ${arg_WIDTH} VANTREL_HEIGHT ${arg_HEIGHT})
    # The size limits and shape as declared (WxH, W:H), for the test kit.
    foreach(keyword MIN_SIZE MAX_SIZE ASPECT_RATIO)
        if(DEFINED arg_${keyword})
            set_target_properties(${name} PROPERTIES VANTREL_${keyword} ${arg_${keyword}})
        endif()
    endforeach()
    # vantrel's own warnings for the programs of its tree (vantrel's, the
    # examples, a program grown there); a program of another project keeps
    # its own.
    if(TARGET vantrel_warnings)
        get_target_property(vantrel_source_dir vantrel_warnings SOURCE_DIR)
        string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${vantrel_source_dir}/" at)
        if(at EQUAL 0)
            target_link_libraries(${name} PRIVATE vantrel_warnings)
        endif()
    endif()
    # Named on the command line, so that clang-tidy reads the program as the
    # compiler does; a project's own CMAKE_CXX_STANDARD wins.
    if(NOT CMAKE_CXX_STANDARD)
        set_target_properties(${name} PROPERTIES CXX_STANDARD 17)
    endif()
    if(EMSCRIPTEN)
        if(arg_LEGACY_GL)
            target_link_options(${name} PRIVATE -sLEGACY_GL_EMULATION=1)
        endif()
        vantrel_write_page(${name} "${arg_CAPTION}")
    endif()
    # What the platform adds to each program (the DLLs beside it, on Windows).
    if(COMMAND vantrel_platform_program)
        vantrel_platform_program(${name})
    endif()
    # Where the program is and what its window is called, for scripts/run.
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/programs/${name}
        CONTENT "$<TARGET_FILE:${name}>\n${arg_CAPTION}\n")
    # The lint tests of vantrel's tree read every program declared in it,
    # wherever its folder is.
    if(TARGET vantrel_skeleton)
        foreach(source ${arg_SOURCES})
            get_filename_component(source ${source} ABSOLUTE)
            set_property(TARGET vantrel_skeleton APPEND PROPERTY VANTREL_PROGRAM_SOURCES ${source})
        endforeach()
    endif()
endfunction()

# The size limits and shape declared with program NAME, from the caller's
# arg_MIN_SIZE, arg_MAX_SIZE and arg_ASPECT_RATIO: each appended to the
# caller's `declared` as C++ spells it, once the first size (arg_WIDTH,
# arg_HEIGHT, or vantrel's 640x480) is seen to keep them (which a minimum
# over the maximum no first size does).
macro(vantrel_declare_limits name)
    set(limits_first_width 640)
    set(limits_first_height 480)
    if(DEFINED arg_WIDTH)
        set(limits_first_width ${arg_WIDTH})
    endif()
    if(DEFINED arg_HEIGHT)
        set(limits_first_height ${arg_HEIGHT})
    endif()
    set(limits_first "${limits_first_width}x${limits_first_height}")
    foreach(side min max)
        string(TOUPPER "${side}_SIZE" keyword)
        if(NOT DEFINED arg_${keyword})
            continue()
        elseif(NOT arg_${keyword} MATCHES "^([0-9]+)x([0-9]+)$")
            message(FATAL_ERROR "vantrel_add_program(${name}): ${keyword} is a size such as "
                "640x480 (0 on a side for no limit there), not '${arg_${keyword}}'")
        endif()
        set(${side}_width ${CMAKE_MATCH_1})
        set(${side}_height ${CMAKE_MATCH_2})
        string(APPEND declared "    into.${side}Width = ${${side}_width};\n"
            "    into.${side}Height = ${${side}_height};\n")
        # The first size on the right side of the limit, on each side where
        # there is one.
        set(outside FALSE)
        foreach(dimension width height)
            set(limit ${${side}_${dimension}})
            set(first ${limits_first_${dimension}})
            if(limit GREATER 0 AND ((side STREQUAL "min" AND first LESS limit) OR
                                    (side STREQUAL "max" AND first GREATER limit)))
                set(outside TRUE)
            endif()
        endforeach()
        if(outside)
            message(FATAL_ERROR "vantrel_add_program(${name}): the first size ${limits_first} "
                "is outside ${keyword} ${arg_${keyword}}: declare WIDTH and HEIGHT within it")
        endif()
    endforeach()
    if(DEFINED arg_ASPECT_RATIO)
        if(NOT arg_ASPECT_RATIO MATCHES "^([1-9][0-9]*):([1-9][0-9]*)$")
            message(FATAL_ERROR "vantrel_add_program(${name}): ASPECT_RATIO is a width to a "
                "height such as 16:9, not '${arg_ASPECT_RATIO}'")
        endif()
        set(aspect_width ${CMAKE_MATCH_1})
        set(aspect_height ${CMAKE_MATCH_2})
        string(APPEND declared "    into.aspectWidth = ${aspect_width};\n"
            "    into.aspectHeight = ${aspect_height};\n")
        # At the shape to the pixel: the height its width gives, rounded.
        math(EXPR shaped_height
            "(${limits_first_width} * ${aspect_height} * 2 + ${aspect_width}) / (2 * ${aspect_width})")
        if(NOT shaped_height EQUAL limits_first_height)
            message(FATAL_ERROR "vantrel_add_program(${name}): the first size ${limits_first} is "
                "not at ASPECT_RATIO ${arg_ASPECT_RATIO}: declare WIDTH and HEIGHT at it")
        endif()
    endif()
endmacro()

# The page that shows program NAME, with CAPTION as its title, beside the
# program's script. The browser's SDL makes the WebGL context as the
# program opens its window, and the page leaves it to it: made as the page
# loads, the context held the page's thread while the script and the
# WebAssembly came in, and their handling waited until after it.
function(vantrel_write_page name caption)
    set_target_properties(${name} PROPERTIES SUFFIX ".js")
    set(page_title "${caption}")
    foreach(pair "&;&amp;" "<;&lt;" ">;&gt;" "\";&quot;")
        list(GET pair 0 from)
        list(GET pair 1 to)
        string(REPLACE "${from}" "${to}" page_title "${page_title}")
    endforeach()
    set(program_name "${name}")
    set(program_script "${name}.js")
    set(program_wasm "${name}.wasm")
    configure_file(${vantrel_page_template} ${CMAKE_CURRENT_BINARY_DIR}/${name}.page.html @ONLY)
    file(GENERATE OUTPUT $<TARGET_FILE_DIR:${name}>/${name}.html
        INPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.page.html)
endfunction()
