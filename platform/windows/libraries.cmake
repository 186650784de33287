# The libraries of the Windows build, as imported targets with their DLLs,
# so that each program gets them beside it: the classic SDL 1.2.15 and
# GLEW, built by scripts/windows-deps.sh into one prefix, and Windows'
# own OpenGL. Included by platform.cmake and by the installed package.
#
# sdl.pc is not taken as it is: for SDLmain it renames main
# (-Dmain=SDL_main) and links -lmingw32 -lSDLmain -mwindows. The program
# has its own main, in a console program, so that its lines reach standard
# output (SDLmain's WinMain sends them into stdout.txt).
# Whoever includes this names the prefix (VANTREL_WINDOWS_DEPS); vantrel's
# own build takes it from the cache or the environment, or the one
# scripts/windows-deps.sh makes by default.
if(NOT VANTREL_WINDOWS_DEPS)
    set(VANTREL_WINDOWS_DEPS "$ENV{VANTREL_WINDOWS_DEPS}" CACHE PATH
        "The prefix of SDL 1.2 and GLEW for Windows (scripts/windows-deps.sh)")
endif()
if(NOT VANTREL_WINDOWS_DEPS)
    set(VANTREL_WINDOWS_DEPS ${CMAKE_CURRENT_LIST_DIR}/../../build-windows/deps/prefix)
endif()
get_filename_component(vantrel_windows_deps "${VANTREL_WINDOWS_DEPS}" ABSOLUTE)

# One DLL of the prefix with its import library and headers.
function(vantrel_windows_library target dll implib headers)
    if(TARGET ${target})
        return()
    endif()
    foreach(file bin/${dll} lib/${implib} ${headers})
        if(NOT EXISTS ${vantrel_windows_deps}/${file})
            message(FATAL_ERROR "No ${file} in ${vantrel_windows_deps}: scripts/windows-deps.sh builds the "
                                "Windows libraries (VANTREL_WINDOWS_DEPS names their prefix)")
        endif()
    endforeach()
    add_library(${target} SHARED IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${vantrel_windows_deps}/bin/${dll}
        IMPORTED_IMPLIB ${vantrel_windows_deps}/lib/${implib} INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()

vantrel_windows_library(vantrel_windows_sdl SDL.dll libSDL.dll.a include/SDL/SDL.h
    ${vantrel_windows_deps}/include/SDL)
vantrel_windows_library(vantrel_windows_glew glew32.dll libglew32.dll.a include/GL/glew.h
    ${vantrel_windows_deps}/include)

# Each program gets the DLLs it imports beside it, where Windows looks
# first (vantrel_add_program calls this).
function(vantrel_platform_program program)
    add_custom_command(TARGET ${program} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_RUNTIME_DLLS:${program}>
                $<TARGET_FILE_DIR:${program}>
        COMMAND_EXPAND_LISTS)
endfunction()
