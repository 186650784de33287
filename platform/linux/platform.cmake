# The Linux desktop: X11 and Wayland, on either SDL 1.2 library, chosen at
# run time (one binary runs on both libraries, which share one ABI). Its
# parts live in the folders named for what they serve: linux/ the
# platform's entries and what it shares among its parts, posix/ what needs
# only POSIX, x11/ and wayland/ each window system's, sdl_classic/ and
# sdl_compat/ each SDL 1.2 library's workarounds.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
find_package(GLEW REQUIRED)
find_package(OpenGL REQUIRED)
find_package(X11 REQUIRED)
if(NOT TARGET X11::Xrandr)
    # Tells Xwayland from other X servers by its outputs' names.
    message(FATAL_ERROR "vantrel needs XRandR (libxrandr-dev)")
endif()
if(NOT TARGET X11::X11_xcb)
    # Tells the program's own X resources from other clients' by the ids
    # the server gave its connection.
    message(FATAL_ERROR "vantrel needs Xlib's XCB interface (libx11-xcb-dev)")
endif()

set(vantrel_platform_libraries PkgConfig::SDL GLEW::GLEW OpenGL::GL X11::X11 X11::Xrandr
    X11::X11_xcb PkgConfig::WAYLAND_CLIENT ${CMAKE_DL_LIBS})

set(here ${CMAKE_CURRENT_LIST_DIR})
add_library(vantrel_platform OBJECT
    ${here}/linux_platform.cpp ${here}/linux_loop.cpp ${here}/linux_video_driver.cpp
    ${here}/linux_compose_table.cpp ${here}/linux_idle_wait.cpp ${here}/linux_start_video.cpp
    ${here}/../posix/posix_standard_streams.cpp ${here}/../posix/posix_start_watch.cpp
    ${here}/../posix/posix_quit_signals.cpp ${here}/../posix/posix_children.cpp
    ${here}/../posix/posix_start_bound.cpp ${here}/../posix/posix_crash_guard.cpp
    ${here}/../posix/posix_swap_watchdog.cpp ${here}/../posix/posix_descriptors.cpp
    ${here}/../x11/x11_start_errors.cpp
    ${here}/../x11/x11_window.cpp ${here}/../x11/x11_property.cpp ${here}/../x11/x11_monitors.cpp
    ${here}/../x11/x11_fullscreen_by_hand.cpp ${here}/../x11/x11_fullscreen_by_window_manager.cpp
    ${here}/../x11/x11_idle_wait.cpp ${here}/../x11/x11_protocol_errors.cpp
    ${here}/../x11/x11_window_limits.cpp
    ${here}/../wayland/wayland_connection.cpp ${here}/../wayland/wayland_drawable.cpp
    ${here}/../wayland/wayland_frame_watch.cpp ${here}/../wayland/wayland_idle_wait.cpp
    ${here}/../wayland/wayland_start_check.cpp ${here}/../wayland/wayland_window_limits.cpp
    ${here}/../sdl_classic/classic_window_state.cpp ${here}/../sdl_classic/classic_resize.cpp
    ${here}/../sdl_classic/classic_xwayland_fullscreen.cpp
    ${here}/../sdl_classic/classic_motion.cpp ${here}/../sdl_classic/classic_grab.cpp
    ${here}/../sdl_classic/classic_swap_interval.cpp ${here}/../sdl_classic/classic_key_repeat.cpp
    ${here}/../sdl_classic/classic_signalled_quit.cpp
    ${here}/../sdl_compat/compat_sdl2.cpp ${here}/../sdl_compat/compat_session_bus.cpp
    ${here}/../sdl_compat/compat_atom_names.cpp
    ${here}/../sdl/sdl_key_up_queued.cpp ${here}/../sdl/sdl_surface_size.cpp)

# The platform's headers without its libraries: the program's objects are
# linked against the real SDL, GLEW and GL in vantrel, and against a
# recording fake of them in the unit tests. Read here, where the
# platform's imported targets are visible, not where a program of another
# project's is declared.
foreach(library PkgConfig::SDL GLEW::GLEW OpenGL::GL X11::X11 X11::Xrandr X11::X11_xcb
        PkgConfig::WAYLAND_CLIENT)
    foreach(property INCLUDE_DIRECTORIES COMPILE_OPTIONS COMPILE_DEFINITIONS)
        get_target_property(values ${library} INTERFACE_${property})
        if(NOT values)
            continue()
        elseif(property STREQUAL "INCLUDE_DIRECTORIES")
            target_include_directories(vantrel_platform_headers SYSTEM INTERFACE ${values})
        elseif(property STREQUAL "COMPILE_OPTIONS")
            target_compile_options(vantrel_platform_headers INTERFACE ${values})
        else()
            target_compile_definitions(vantrel_platform_headers INTERFACE ${values})
        endif()
    endforeach()
endforeach()

# Hardened as distributions build their programs.
if(NOT VANTREL_SANITIZE)
    target_compile_options(vantrel_build_options INTERFACE
        $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>
        -fstack-protector-strong)
    target_link_options(vantrel_build_options INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()

# Each part of the skeleton: position-independent, so that the program is
# a position-independent executable and loads at a random address.
function(vantrel_platform_part part)
    set_target_properties(${part} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# The skeleton's library needs nothing more here.
function(vantrel_platform_skeleton skeleton)
endfunction()

# The tests of vantrel's tree: the unit tests on a recording fake, the
# end-to-end tests on real desktops with both SDL 1.2 libraries, and the
# benchmark's smoke run. Timing a sanitized build means nothing, and the
# benchmark's preloaded counter would come before the sanitizer's runtime.
macro(vantrel_platform_tests)
    include(cmake/OtherSdl.cmake)
    vantrel_add_test_kit()
    add_subdirectory(tests)
    if(NOT VANTREL_SANITIZE)
        add_subdirectory(bench)
    endif()
endmacro()
