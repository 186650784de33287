# vantrel_add_program(NAME [CAPTION text] [TEXT_INPUT] SOURCES hook sources...)
#
# Declares an executable made of the skeleton (entry, start-up, event loop,
# video surface) and the program's own hook sources, which define the scene
# hooks (PrepareGl, DrawFrame, ResizeViewport), the application hooks
# (StartApp, StopApp) and the mouse hooks (OnMouseButton, OnMouseDrag,
# OnMouseHover). CAPTION is the window's caption; it defaults to NAME.
# TEXT_INPUT declares that the program takes text (SDL_EnableUNICODE):
# without it, the X input method starts without the tables that compose
# text from dead keys and sequences, which saves start-up time.
#
# Further sources, libraries and options go on the target as usual:
#   target_sources(NAME PRIVATE ...), target_link_libraries(NAME PRIVATE ...).
function(vantrel_add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "TEXT_INPUT" "CAPTION" "SOURCES")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "vantrel_add_program: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_SOURCES)
        message(FATAL_ERROR "vantrel_add_program(${name}): no hook SOURCES given")
    endif()
    if(NOT DEFINED arg_CAPTION)
        set(arg_CAPTION ${name})
    endif()

    # The caption as a C string literal.
    string(REPLACE "\\" "\\\\" literal "${arg_CAPTION}")
    string(REPLACE "\"" "\\\"" literal "${literal}")
    set(caption_source ${CMAKE_CURRENT_BINARY_DIR}/${name}_caption.cpp)
    file(GENERATE OUTPUT ${caption_source} CONTENT
"// The window caption of ${name}, from its vantrel_add_program declaration.
#include \"display/display.h\"

const char* const windowCaption = \"${literal}\";
")

    # Known before SDL starts, since SDL reads the Compose table as it
    # starts, before any hook runs.
    if(arg_TEXT_INPUT)
        set(takes_text true)
    else()
        set(takes_text false)
    endif()
    set(text_input_source ${CMAKE_CURRENT_BINARY_DIR}/${name}_text_input.cpp)
    file(GENERATE OUTPUT ${text_input_source} CONTENT
"// Whether ${name} takes text, from its vantrel_add_program declaration.
#include \"display/display.h\"

const bool programTakesText = ${takes_text};
")

    add_executable(${name} ${arg_SOURCES} ${caption_source} ${text_input_source})
    target_link_libraries(${name} PRIVATE vantrel::skeleton)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
