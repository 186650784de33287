# cmake --install: vantrel, and the skeleton as a package that other
# projects find with find_package(vantrel 0.1 REQUIRED), declaring their
# programs with vantrel_add_program and testing them with
# vantrel_add_e2e_tests, as they would from vantrel's tree.
include(CMakePackageConfigHelpers)
set(vantrel_config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vantrel)
set(vantrel_kit_dir ${CMAKE_INSTALL_DATADIR}/vantrel/test-kit)

# The static library and what a program includes: include/ alone, not the
# skeleton's own headers.
# Built for the web (emcmake), the library and the package are the web's:
# a project builds its pages against them with emcmake too.
install(TARGETS vantrel_skeleton vantrel_build_options ${vantrel_platform_exported}
    EXPORT vantrelTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT vantrelTargets NAMESPACE vantrel:: DESTINATION ${vantrel_config_dir})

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
install(FILES ${PROJECT_SOURCE_DIR}/platform/${VANTREL_PLATFORM}/package.cmake
    DESTINATION ${vantrel_config_dir} RENAME vantrelPlatform.cmake)

# The test kit's sources, laid out as in vantrel's tree, for a platform
# whose package has the kit: a project builds them with its own tests.
# Windows' builds them for this machine, and adds wine's scripts.
macro(vantrel_install_test_kit)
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
    install(PROGRAMS ${PROJECT_SOURCE_DIR}/tests/windows/under-wine
        ${PROJECT_SOURCE_DIR}/tests/windows/make-prefix DESTINATION ${vantrel_kit_dir}/tests/windows)
endmacro()

# What the platform installs besides (platform/NAME/install.cmake): its
# files for a program's link, a .pc, and the test kit's sources.
include(${PROJECT_SOURCE_DIR}/platform/${VANTREL_PLATFORM}/install.cmake)
