# vantrel is built against the installed SDL 1.2 library; the tests and the
# benchmark also run it on the other one, whose runtime is unpacked from its
# Debian package into the build tree and picked with LD_LIBRARY_PATH.
#   INSTALLED_SDL, OTHER_SDL: "compat" or "classic"
#   INSTALLED_SDL_VERSION:    the installed library's version
#   OTHER_SDL_PACKAGE:        the other library's runtime package
#   OTHER_SDL_DIR:            where its libSDL-1.2.so.0 is once unpacked
#   UNPACK_OTHER_SDL:         the command that unpacks it (does nothing twice)
set(other_sdl_root ${PROJECT_BINARY_DIR}/other-sdl)
# Asked here, so that this serves a project that found SDL under another
# name, or through vantrel's package.
find_package(PkgConfig REQUIRED)
execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --modversion sdl
    OUTPUT_VARIABLE INSTALLED_SDL_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE)
# Debian's packages put their libraries in the platform's multiarch folder,
# which the compiler reports; dpkg knows it where the compiler does not.
set(other_sdl_arch ${CMAKE_LIBRARY_ARCHITECTURE})
if(NOT other_sdl_arch)
    execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH
        OUTPUT_VARIABLE other_sdl_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT other_sdl_arch)
    message(FATAL_ERROR "The platform's library architecture is unknown: the tests cannot "
                        "find the other SDL 1.2 library once unpacked")
endif()
if(INSTALLED_SDL_VERSION VERSION_GREATER_EQUAL 1.2.50)
    set(INSTALLED_SDL compat)
    set(OTHER_SDL classic)
    set(OTHER_SDL_PACKAGE libsdl1.2debian)
    set(OTHER_SDL_DIR ${other_sdl_root}/usr/lib/${other_sdl_arch})
else()
    set(INSTALLED_SDL classic)
    set(OTHER_SDL compat)
    set(OTHER_SDL_PACKAGE libsdl1.2-compat)
    set(OTHER_SDL_DIR ${other_sdl_root}/usr/lib/${other_sdl_arch}/sdl12-compat)
endif()
set(UNPACK_OTHER_SDL ${CMAKE_CURRENT_LIST_DIR}/../scripts/unpack-deb
    ${OTHER_SDL_PACKAGE} ${other_sdl_root} ${OTHER_SDL_DIR}/libSDL-1.2.so.0)
