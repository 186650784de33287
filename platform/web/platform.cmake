# The browser, through Emscripten (emcmake): the page's canvas is the
# window, WebGL its context, and the browser's SDL 1.2 and GLEW come with
# the compiler. WebAssembly has no stack to smash nor addresses to
# randomise: there is no hardening to add.
set(here ${CMAKE_CURRENT_LIST_DIR})
add_library(vantrel_platform OBJECT
    ${here}/web_platform.cpp ${here}/web_sdl.cpp ${here}/web_loop.cpp
    ${here}/web_window_limits.cpp)

# The browser's SDL 1.2 and GLEW, and OpenGL on WebGL (with OpenGL 1.1's
# fixed pipeline emulated for a program declared LEGACY_GL). The runtime
# ends with the program, so that the exit handlers run and the page hears
# the status.
add_library(vantrel_web_libraries INTERFACE)
set_target_properties(vantrel_web_libraries PROPERTIES EXPORT_NAME web_libraries)
target_link_libraries(vantrel_web_libraries INTERFACE SDL GLEW GL)
target_link_options(vantrel_web_libraries INTERFACE -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
set(vantrel_platform_libraries vantrel_web_libraries)
# Exported with the skeleton by the installed package.
set(vantrel_platform_exported vantrel_web_libraries)

# Every byte of the page is sent to every visitor, and nothing of the
# skeleton's is hot: small code, whatever the build type's -O. As bitcode,
# so that the link drops and folds across the skeleton's files what the
# page's platform leaves empty.
function(vantrel_platform_part part)
    target_compile_options(${part} PRIVATE -Oz -flto)
endfunction()

# The skeleton's scripts for every program's link: the file system on the
# page only where the program uses it (web_file_system.js), what a hook
# throws shown on the page (web_exceptions.js), and what Emscripten's
# emulation of OpenGL 1.1 draws wrong told there (web_legacy_gl.js).
set(vantrel_web_scripts web_file_system.js web_exceptions.js web_legacy_gl.js)
function(vantrel_platform_skeleton skeleton)
    foreach(name ${vantrel_web_scripts})
        set(script
            $<BUILD_INTERFACE:${here}/${name}>$<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${CMAKE_INSTALL_DATADIR}/vantrel/${name}>)
        target_link_options(${skeleton} PUBLIC "SHELL:--js-library ${script}")
        set_property(TARGET ${skeleton} APPEND PROPERTY INTERFACE_LINK_DEPENDS ${script})
    endforeach()
endfunction()

# The tests of vantrel's tree in a browser, the web's files through the
# static analysis, and the web benchmark's smoke run.
macro(vantrel_platform_tests)
    add_subdirectory(tests/web)
    add_subdirectory(tests/lint)
    add_subdirectory(bench/web)
endmacro()
