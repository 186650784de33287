# What the Linux desktop's package installs besides the library, the header
# and the CMake files (cmake/VantrelInstall.cmake includes this).

# For builds without CMake: pkg-config --cflags --libs vantrel. The prefix
# is the one given at install time (cmake --install --prefix), read then;
# the file is written into the build tree and installed from there, so that
# a staged install (DESTDIR) stages it too. Each install writes it in a
# folder of its own: two installs of one build at once (to two prefixes)
# wrote the same file, and configure_file's temporary file of one was gone
# under the other.
install(CODE "
    set(CMAKE_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR})
    set(CMAKE_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
    set(PROJECT_VERSION ${PROJECT_VERSION})
    string(RANDOM LENGTH 16 vantrel_pc_folder)
    set(vantrel_pc_folder \"${PROJECT_BINARY_DIR}/pkgconfig/\${vantrel_pc_folder}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/cmake/vantrel.pc.in\" \"\${vantrel_pc_folder}/vantrel.pc\" @ONLY)
    file(INSTALL \"\${vantrel_pc_folder}/vantrel.pc\"
        DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")
    file(REMOVE_RECURSE \"\${vantrel_pc_folder}\")
")

# The test kit's sources (cmake/VantrelInstall.cmake).
vantrel_install_test_kit()

# vantrel-check, the kit's checks as a command for a program built without
# CMake: the checks' binary with what it preloads into the program, built
# where vantrel's tests are, and the command, which finds them and the
# script that unpacks the other SDL 1.2 library from where it lies. Not
# from a sanitizer build, whose preloaded libraries would need the
# sanitizers' runtime in the program.
if(BUILD_TESTING AND VANTREL_TESTS AND VANTREL_PROGRAMS AND NOT VANTREL_SANITIZE)
    vantrel_add_test_kit()
    set(kit_binaries_dir ${CMAKE_INSTALL_LIBEXECDIR}/vantrel)
    install(TARGETS skeleton_e2e_tests teardown_witness slow_frames environment_witness
        RUNTIME DESTINATION ${kit_binaries_dir} LIBRARY DESTINATION ${kit_binaries_dir})
    file(RELATIVE_PATH kit_binaries_from_bin /prefix/${CMAKE_INSTALL_BINDIR}
        /prefix/${kit_binaries_dir})
    file(RELATIVE_PATH kit_scripts_from_bin /prefix/${CMAKE_INSTALL_BINDIR}
        /prefix/${vantrel_kit_dir}/scripts)
    foreach(name INSTALLED_SDL INSTALLED_SDL_VERSION OTHER_SDL OTHER_SDL_PACKAGE OTHER_SDL_DIR)
        get_property(${name} GLOBAL PROPERTY vantrel_kit_${name})
    endforeach()
    # Where the library lies inside the unpacked package.
    string(REGEX REPLACE "^.*/other-sdl/" "" other_sdl_folder ${OTHER_SDL_DIR})
    configure_file(${PROJECT_SOURCE_DIR}/scripts/vantrel-check.in
        ${PROJECT_BINARY_DIR}/vantrel-check @ONLY)
    install(PROGRAMS ${PROJECT_BINARY_DIR}/vantrel-check DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
