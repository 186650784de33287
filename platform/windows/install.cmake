# What the Windows package installs besides the library, the header and
# the CMake files (cmake/VantrelInstall.cmake includes this): SDL 1.2 and
# GLEW, which no package manager gives a Windows build, with the DLLs in
# bin/ beside vantrel.exe, and the file that makes their targets again.
install(FILES ${vantrel_windows_deps}/bin/SDL.dll ${vantrel_windows_deps}/bin/glew32.dll DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${vantrel_windows_deps}/lib/libSDL.dll.a ${vantrel_windows_deps}/lib/libglew32.dll.a
    DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${vantrel_windows_deps}/include/SDL ${vantrel_windows_deps}/include/GL DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/platform/windows/libraries.cmake
    DESTINATION ${vantrel_config_dir} RENAME vantrelWindowsLibraries.cmake)
# The toolchain file a project cross-builds with.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake DESTINATION ${vantrel_config_dir})

# The test kit's sources, which a project's Windows build compiles for this
# machine to drive its program under wine (cmake/VantrelInstall.cmake).
vantrel_install_test_kit()
