# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix
# threading model's compilers, g++-mingw-w64-x86-64-posix: the win32 one's
# GCC 12 has no std::thread nor std::mutex):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
# The libraries come from scripts/windows-deps.sh (VANTREL_WINDOWS_DEPS).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
# The build's tools are this machine's; headers and libraries are looked
# for among Windows' own and the prefixes given (CMAKE_PREFIX_PATH), never
# among this machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# Programs built here run under wine (ctest, try_run).
find_program(CMAKE_CROSSCOMPILING_EMULATOR wine)
