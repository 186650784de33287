# cmake --install: vantrel, and the skeleton as a package that other
# projects find with find_package(vantrel 0.1 REQUIRED), declaring their
# programs with vantrel_add_program and testing them with
# vantrel_add_e2e_tests, as they would from vantrel's tree.
include(CMakePackageConfigHelpers)
set(vantrel_config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vantrel)
set(vantrel_kit_dir ${CMAKE_INSTALL_DATADIR}/vantrel/test-kit)

# The static library and what a program includes: include/ alone, not the
# skeleton's own headers.
# Built by Emscripten (emcmake), the library and the package are the web's:
# a project builds its pages against them with emcmake too.
set(vantrel_exported vantrel_skeleton vantrel_build_options)
if(VANTREL_PLATFORM STREQUAL "web")
    list(APPEND vantrel_exported vantrel_web_libraries)
endif()
install(TARGETS ${vantrel_exported} EXPORT vantrelTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT vantrelTargets NAMESPACE vantrel:: DESTINATION ${vantrel_config_dir})

set(VANTREL_PACKAGE_PLATFORM ${VANTREL_PLATFORM})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vantrelConfig.cmake.in
    ${PROJECT_BINARY_DIR}/vantrelConfig.cmake
    INSTALL_DESTINATION ${vantrel_config_dir} PATH_VARS vantrel_kit_dir)
# Before 1.0 a minor version may change what a program sees.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vantrelConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vantrelConfig.cmake
    ${PROJECT_BINARY_DIR}/vantrelConfigVersion.cmake
    ${PROJECT_SOURCE_DIR}/cmake/VantrelProgram.cmake ${PROJECT_SOURCE_DIR}/cmake/VantrelTestKit.cmake
    ${PROJECT_SOURCE_DIR}/cmake/vantrel_page.html.in
    DESTINATION ${vantrel_config_dir})
if(VANTREL_PLATFORM STREQUAL "web")
    # The skeleton's script for Emscripten's link (platform/web/web_file_system.js).
    install(FILES ${PROJECT_SOURCE_DIR}/platform/web/web_file_system.js
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrel)
endif()

# For builds without CMake: pkg-config --cflags --libs vantrel. The prefix
# is the one given at install time (cmake --install --prefix), read then;
# the file is written into the build tree and installed from there, so that
# a staged install (DESTDIR) stages it too. Each install writes it in a
# folder of its own: two installs of one build at once (to two prefixes)
# wrote the same file, and configure_file's temporary file of one was gone
# under the other. The web's libraries come with emcc: there is no
# pkg-config there.
if(VANTREL_PLATFORM STREQUAL "linux")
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
endif()

# The test kit's sources, laid out as in vantrel's tree: a project builds
# them with its own tests. On the web the kit is the browser's driver.
if(VANTREL_PLATFORM STREQUAL "web")
    install(PROGRAMS ${PROJECT_SOURCE_DIR}/tests/web/web_test.py
        DESTINATION ${vantrel_kit_dir}/tests/web)
    install(FILES ${PROJECT_SOURCE_DIR}/tests/web/browser.py DESTINATION ${vantrel_kit_dir}/tests/web)
    return()
endif()
vantrel_test_kit_parts()
foreach(source ${kit_driver} ${kit_fixture} ${kit_pictures} ${kit_checks} ${kit_preloaded})
    get_filename_component(folder ${source} DIRECTORY)
    string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
    set(files ${PROJECT_SOURCE_DIR}/${source})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${header})
        list(APPEND files ${PROJECT_SOURCE_DIR}/${header})
    endif()
    install(FILES ${files} DESTINATION ${vantrel_kit_dir}/${folder})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp
    DESTINATION ${vantrel_kit_dir}/tests/sanitizers)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/OtherSdl.cmake DESTINATION ${vantrel_kit_dir}/cmake)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/unpack-deb DESTINATION ${vantrel_kit_dir}/scripts)
# unpack-deb updates the package lists with it, waiting for apt's lock.
install(FILES ${PROJECT_SOURCE_DIR}/scripts/deps.sh DESTINATION ${vantrel_kit_dir}/scripts)
