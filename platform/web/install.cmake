# What the web's package installs besides the library, the header and the
# CMake files (cmake/VantrelInstall.cmake includes this). The web's
# libraries come with emcc: there is no pkg-config there.

# The skeleton's scripts for Emscripten's link (platform/web/*.js).
list(TRANSFORM vantrel_web_scripts PREPEND ${PROJECT_SOURCE_DIR}/platform/web/
    OUTPUT_VARIABLE scripts)
install(FILES ${scripts} DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrel)

# The test kit: the browser's driver.
install(PROGRAMS ${PROJECT_SOURCE_DIR}/tests/web/web_test.py
    DESTINATION ${vantrel_kit_dir}/tests/web)
install(FILES ${PROJECT_SOURCE_DIR}/tests/web/browser.py DESTINATION ${vantrel_kit_dir}/tests/web)

# vantrel's page: its script (installed as the program), its WebAssembly
# and the page itself.
if(TARGET vantrel)
    install(FILES $<TARGET_FILE_DIR:vantrel>/vantrel.wasm $<TARGET_FILE_DIR:vantrel>/vantrel.html
        DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
