# cmake -DROOT=<vantrel> -DDECLARED=<keywords> -P declare.cmake: declares a
# program with those keywords, as a project's vantrel_add_program call
# would. A declaration's own checks run before anything is built, so that
# script mode sees each refusal; a declaration that passes them goes on to
# what script mode cannot do.
include(${ROOT}/cmake/VantrelProgram.cmake)
separate_arguments(declared UNIX_COMMAND "${DECLARED}")
vantrel_add_program(probe SOURCES probe.cpp ${declared})
