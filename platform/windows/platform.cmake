# Windows, cross-built with mingw-w64 (cmake/mingw-w64.cmake) and run on
# Windows or under wine: the classic SDL 1.2.15 library (the compatibility
# library has no source Debian can still fetch), GLEW and WGL. Its parts:
# windows/ the platform's entries and what needs Windows' own calls,
# sdl_classic/ and sdl/ what it shares with the Linux desktop's SDL 1.2.
set(here ${CMAKE_CURRENT_LIST_DIR})
include(${here}/libraries.cmake)

set(vantrel_platform_libraries vantrel_windows_sdl vantrel_windows_glew opengl32)

add_library(vantrel_platform OBJECT
    ${here}/windows_platform.cpp ${here}/windows_loop.cpp ${here}/windows_console.cpp
    ${here}/windows_crash_guard.cpp ${here}/windows_window.cpp ${here}/windows_fullscreen.cpp
    ${here}/windows_idle_wait.cpp ${here}/windows_window_limits.cpp ${here}/windows_pixel_format.cpp
    ${here}/../sdl_classic/classic_motion.cpp
    ${here}/../sdl/sdl_key_up_queued.cpp ${here}/../sdl/sdl_surface_size.cpp)

# The platform's headers without its libraries (the unit tests' fake
# stands in for them where they run).
target_include_directories(vantrel_platform_headers SYSTEM INTERFACE
    ${VANTREL_WINDOWS_DEPS}/include/SDL ${VANTREL_WINDOWS_DEPS}/include)
# GLEW's DLL, not its static library; windows.h without its min and max.
target_compile_definitions(vantrel_platform_headers INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # The C and C++ runtimes linked in (-static): no libstdc++-6.dll,
    # libgcc_s_seh-1.dll nor libwinpthread-1.dll to ship, and none of
    # another program's found first on the PATH. SDL.dll and glew32.dll
    # import only Windows' own DLLs.
    target_link_options(vantrel_build_options INTERFACE -static)
    # Hardened as PE takes it: the stack protector and fortification (their
    # runtime, libssp, linked in with the rest), and the image's
    # randomisation and no-execute data, which GNU ld sets by default but
    # says here. ELF's -z relro and -z now have no PE meaning and fail.
    if(NOT VANTREL_SANITIZE)
        target_compile_options(vantrel_build_options INTERFACE
            $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>
            -fstack-protector-strong)
        target_link_options(vantrel_build_options INTERFACE -fstack-protector-strong
            LINKER:--dynamicbase LINKER:--nxcompat LINKER:--high-entropy-va)
    endif()
elseif(MSVC)
    # MSVC's own: buffer checks, control flow guard, randomised and
    # no-execute images (the linker's defaults, said here).
    target_compile_options(vantrel_build_options INTERFACE /GS /guard:cf)
    target_link_options(vantrel_build_options INTERFACE /guard:cf /DYNAMICBASE /NXCOMPAT)
endif()

# Nothing more for a part here: PE images are relocatable as they are.
function(vantrel_platform_part part)
endfunction()

# The skeleton's library needs nothing more here.
function(vantrel_platform_skeleton skeleton)
endfunction()

# The tests of the Windows tree run under wine, driven by the end-to-end
# test kit built for this machine (VANTREL_HOST_TESTS: a Linux build tree).
macro(vantrel_platform_tests)
    add_subdirectory(tests/windows)
    if(NOT VANTREL_SANITIZE)
        add_subdirectory(bench/windows)
    endif()
endmacro()
