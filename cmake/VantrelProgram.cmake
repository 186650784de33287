# vantrel_add_program(NAME [CAPTION text] SOURCES hook sources...)
#
# Declares an executable made of the skeleton (entry, start-up, event loop,
# video surface) and the program's own hook sources, which define the scene
# hooks (PrepareGl, DrawFrame, ResizeViewport), the application hooks
# (StartApp, StopApp) and the mouse hooks (OnMouseButton, OnMouseDrag,
# OnMouseHover). CAPTION is the window's caption; it defaults to NAME.
#
# Further sources, libraries and options go on the target as usual:
#   target_sources(NAME PRIVATE ...), target_link_libraries(NAME PRIVATE ...).
function(vantrel_add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "CAPTION" "SOURCES")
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

    add_executable(${name} ${arg_SOURCES} ${caption_source})
    target_link_libraries(${name} PRIVATE vantrel::skeleton)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON
        VANTREL_CAPTION "${arg_CAPTION}")
    # Named on the command line, so that clang-tidy reads the program as the
    # compiler does; a project's own CMAKE_CXX_STANDARD wins.
    if(NOT CMAKE_CXX_STANDARD)
        set_target_properties(${name} PROPERTIES CXX_STANDARD 17)
    endif()
    # Where the program is and what its window is called, for scripts/run.
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/programs/${name}
        CONTENT "$<TARGET_FILE:${name}>\n${arg_CAPTION}\n")
    # The lint tests of vantrel's tree read every program declared in it,
    # wherever its folder is.
    if(TARGET vantrel_skeleton)
        foreach(source ${arg_SOURCES})
            get_filename_component(source ${source} ABSOLUTE)
            set_property(TARGET vantrel_skeleton APPEND PROPERTY VANTREL_PROGRAM_SOURCES ${source})
        endforeach()
    endif()
endfunction()
