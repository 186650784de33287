# The installed package's part for the web, included by vantrelConfig.cmake:
# the package serves a project built by Emscripten, whose libraries come
# with the compiler: a program's pages are built with emcmake, as vantrel's
# were.
if(NOT EMSCRIPTEN)
    set(vantrel_FOUND FALSE)
    set(vantrel_NOT_FOUND_MESSAGE "this vantrel was built for the web: configure with emcmake")
endif()
