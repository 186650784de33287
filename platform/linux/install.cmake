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
