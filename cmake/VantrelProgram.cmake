# vantrel_add_program(NAME [CAPTION text] SOURCES hook sources...
#                     [WIDTH pixels] [HEIGHT pixels] [DEPTH_BITS bits]
#                     [SAMPLES count] [SWAP_INTERVAL frames] [STEREO ON|OFF]
#                     [TEXT_INPUT])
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
#   SAMPLES        samples per pixel of a multisampled buffer, 0 for none (0)
#   SWAP_INTERVAL  frames each swap waits for, 0 to draw as fast as the
#                  driver presents, 1 for vsync (0)
#   STEREO         ask for a stereo buffer first, then mono (ON)
#
# TEXT_INPUT declares that the program takes text (SDL_EnableUNICODE).
# Without it, the X input method starts without the locale's Compose table,
# which saves start-up time: dead keys and Compose sequences then compose
# nothing. It is known before SDL starts, which reads the table as it
# starts, before any hook runs.
#
# Further sources, libraries and options go on the target as usual:
#   target_sources(NAME PRIVATE ...), target_link_libraries(NAME PRIVATE ...).
# A program built for the web (emcmake) is a page of its own beside its .js
# and .wasm: NAME.html, whose canvas is the window and whose title is the
# caption.
set(vantrel_page_template ${CMAKE_CURRENT_LIST_DIR}/vantrel_page.html.in
    CACHE INTERNAL "The page of a program built for the web")

function(vantrel_add_program name)
    set(settings CAPTION WIDTH HEIGHT DEPTH_BITS SAMPLES SWAP_INTERVAL STEREO)
    cmake_parse_arguments(PARSE_ARGV 1 arg "TEXT_INPUT" "${settings}" "SOURCES")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "vantrel_add_program: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_SOURCES)
        message(FATAL_ERROR "vantrel_add_program(${name}): no hook SOURCES given")
    endif()
    set(defaults CAPTION "${name}" WIDTH 640 HEIGHT 480 DEPTH_BITS 16 SAMPLES 0
        SWAP_INTERVAL 0 STEREO ON)
    while(defaults)
        list(POP_FRONT defaults setting default)
        if(NOT DEFINED arg_${setting})
            set(arg_${setting} "${default}")
        endif()
    endwhile()
    foreach(setting WIDTH HEIGHT DEPTH_BITS SAMPLES SWAP_INTERVAL)
        if(NOT arg_${setting} MATCHES "^[0-9]+$")
            message(FATAL_ERROR
                "vantrel_add_program(${name}): ${setting} is a whole number, not '${arg_${setting}}'")
        endif()
    endforeach()
    if(arg_WIDTH EQUAL 0 OR arg_HEIGHT EQUAL 0)
        message(FATAL_ERROR "vantrel_add_program(${name}): a window is at least 1x1")
    endif()
    if(arg_STEREO)
        set(stereo true)
    else()
        set(stereo false)
    endif()
    if(arg_TEXT_INPUT)
        set(takes_text true)
    else()
        set(takes_text false)
    endif()

    # The caption as a C string literal.
    string(REPLACE "\\" "\\\\" literal "${arg_CAPTION}")
    string(REPLACE "\"" "\\\"" literal "${literal}")
    set(settings_source ${CMAKE_CURRENT_BINARY_DIR}/${name}_settings.cpp)
    file(GENERATE OUTPUT ${settings_source} CONTENT
"// The window of ${name}, as its vantrel_add_program declaration has it.
extern const char* const windowCaption = \"${literal}\";

namespace vantrel {

extern const int windowWidth = ${arg_WIDTH};
extern const int windowHeight = ${arg_HEIGHT};
extern const int depthBits = ${arg_DEPTH_BITS};
extern const int multisampleSamples = ${arg_SAMPLES};
extern const int swapInterval = ${arg_SWAP_INTERVAL};
extern const bool stereoTried = ${stereo};
extern const bool programTakesText = ${takes_text};

} // namespace vantrel
")

    add_executable(${name} ${arg_SOURCES} ${settings_source})
    target_link_libraries(${name} PRIVATE vantrel::skeleton)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON
        VANTREL_CAPTION "${arg_CAPTION}" VANTREL_WIDTH ${arg_WIDTH} VANTREL_HEIGHT ${arg_HEIGHT})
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
        vantrel_write_page(${name} "${arg_CAPTION}")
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

# The page that shows program NAME, with CAPTION as its title, beside the
# program's script.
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
