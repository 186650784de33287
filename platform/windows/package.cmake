# The installed package's part for Windows, included by vantrelConfig.cmake:
# the package serves a project cross-built with mingw-w64 (or built on
# Windows), and holds its own SDL 1.2 and GLEW, found here beside it.
if(NOT WIN32)
    set(vantrel_FOUND FALSE)
    set(vantrel_NOT_FOUND_MESSAGE
        "this vantrel was built for Windows: configure with a Windows toolchain")
    return()
endif()
get_filename_component(VANTREL_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/vantrelWindowsLibraries.cmake)
