# The test kit: the desktop driver, the end-to-end fixture and the
# skeleton's own end-to-end checks, for a program declared anywhere: in
# vantrel's tree, in another project that takes vantrel with add_subdirectory
# or FetchContent, or against the installed package. Whoever includes this
# file sets vantrel_test_kit_root, the folder that holds the kit's sources
# (vantrel's source tree, or the installed copy of the kit).
#
# vantrel_add_e2e_tests(PROGRAM target [TESTS binary] [ARGUMENTS arg...]
#                       [CAPTION text] [CAPTION_CHANGES] [LABEL label]
#                       [PRINTS_NOTHING] [QUIET] [TAKES_NO_OPTIONS]
#                       [WINDOW_MANAGER mutter [FILTER gtest-filter]]
#                       [DISPLAYS first-last] [NO_LEAK_CHECK]
#                       [PICTURE check...])
# Runs an end-to-end test binary on the program, on the installed SDL 1.2
# library and on the other one, on desktops with openbox or the window
# manager named (FILTER then picks the tests that run there); the tests are
# named e2e.<program>[.<window manager>].<library>.<suite>.<test>.
#   TESTS:   the binary; the skeleton's own checks (skeleton_e2e_tests)
#            unless given. A program's own tests link vantrel::e2e_fixture
#            (and vantrel::picture_checks to read its picture back).
#   CAPTION: the caption the tests expect; the one the program declared
#            with vantrel_add_program unless given. CAPTION_CHANGES: the
#            program changes its caption as it runs, so it is not compared
#            (windows are found by the program's process either way).
#   LABEL:   the ctest label, e2e unless given.
#   ARGUMENTS: the program's own command line for every run.
#   PRINTS_NOTHING: the program writes nothing on standard output, so that
#            a normal run's must stay empty and a failure's hold the
#            skeleton's line alone; otherwise the checks look only for the
#            skeleton's lines among what the program prints.
#   QUIET:   the program writes nothing on standard error on a normal run
#            (vantrel and its examples promise it): a normal end is then
#            checked for it too.
#   TAKES_NO_OPTIONS: the program reads no options, so that arguments must
#            change nothing (ArgumentsChangeNothing, skipped otherwise).
#   PICTURE: the program's own picture, checked with the skeleton's checks
#            (a call without TESTS) on the desktop and on its page in a web
#            build alike: each check "[WxH] X,Y R,G,B[~T]" a colour at a
#            point, as the window opens at its first size or after a resize
#            to WxH; X and Y in pixels from the top left or in percent of
#            the width and height ("50%,50%" the centre), each channel
#            within T of the colour's (8 unless given). The checks run in
#            order, in one run of the program (ShowsTheDeclaredPicture).
#   DISPLAYS: the X displays the tests' servers take (300-399, say),
#            200-999 unless given; VANTREL_TEST_DISPLAYS in the
#            environment of the run takes precedence.
# The first size, and the size limits and shape (MIN_SIZE, MAX_SIZE,
# ASPECT_RATIO), are read from the program's declaration (its target's
# VANTREL_* properties): the resize checks judge its window by them, and
# KeepingSizeLimits* holds it to them.
#
# In a sanitizer build of vantrel's tree, leaks are checked with the
# suppressions of the libraries' own, which needs AddressSanitizer's slow
# unwinding of every allocation; that deadlocks in Mesa's llvmpipe as soon
# as it compiles code for drawing, so a program that draws is checked with
# NO_LEAK_CHECK: every other check of the sanitizers stays.
if(NOT DEFINED vantrel_test_kit_root)
    message(FATAL_ERROR "VantrelTestKit.cmake: vantrel_test_kit_root is not set")
endif()
# Kept where a function called from any folder finds it.
set_property(GLOBAL PROPERTY vantrel_test_kit_root ${vantrel_test_kit_root})
set_property(GLOBAL PROPERTY vantrel_test_kit_file ${CMAKE_CURRENT_LIST_FILE})

# The kit's sources by part, relative to its root: what vantrel_add_test_kit
# builds, and what the package installs for it (with the headers beside
# them).
macro(vantrel_test_kit_parts)
    set(kit_driver xdriver/desktop.cpp xdriver/process.cpp xdriver/wayland_session.cpp
        xdriver/wayland_nested.cpp xdriver/screen_modes.cpp xdriver/client_events.cpp)
    set(kit_fixture tests/e2e/e2e_main.cpp tests/e2e/on_desktop.cpp tests/e2e/on_wayland.cpp
        tests/e2e/on_nested.cpp)
    set(kit_pictures tests/examples/picture_checks.cpp)
    set(kit_checks tests/e2e/e2e_test.cpp tests/e2e/idle_test.cpp
        tests/e2e/declared_picture_test.cpp)
    set(kit_preloaded tests/e2e/teardown_witness.cpp tests/e2e/slow_frames.cpp
        tests/e2e/environment_witness.cpp)
endmacro()

# Makes the kit's targets, once, in the folder of the first caller.
function(vantrel_add_test_kit)
    if(TARGET vantrel_e2e_fixture)
        return()
    endif()
    get_property(root GLOBAL PROPERTY vantrel_test_kit_root)
    # Every test binary is a GoogleTest one: without it there are no tests
    # to leave the others beside.
    find_package(GTest)
    if(NOT GTest_FOUND)
        message(FATAL_ERROR "The tests need GoogleTest (libgtest-dev), not found; "
                            "BUILD_TESTING=OFF builds without them")
    endif()
    find_package(X11 REQUIRED)
    if(NOT TARGET X11::Xtst)
        message(FATAL_ERROR "Driving a desktop needs XTest (libxtst-dev)")
    endif()
    if(NOT TARGET X11::Xrandr)
        message(FATAL_ERROR "Reading a desktop's monitors needs XRandR (libxrandr-dev)")
    endif()
    set(warnings)
    if(TARGET vantrel_warnings)
        set(warnings vantrel_warnings)
    endif()

    # The driver: starts programs on a virtual X desktop (Xvfb with openbox,
    # mutter or no window manager) or a headless Wayland one, acts as a user
    # and a window manager's pager would, and reads back what they show.
    vantrel_test_kit_parts()
    list(TRANSFORM kit_driver PREPEND ${root}/)
    list(TRANSFORM kit_fixture PREPEND ${root}/)
    list(TRANSFORM kit_pictures PREPEND ${root}/)
    list(TRANSFORM kit_checks PREPEND ${root}/)
    add_library(xdriver STATIC ${kit_driver})
    target_include_directories(xdriver PUBLIC ${root}/xdriver)
    target_link_libraries(xdriver PUBLIC X11::X11 X11::Xtst X11::Xrandr ${warnings})
    target_compile_features(xdriver PUBLIC cxx_std_17)

    # The shared fixtures (an X desktop, a Wayland session) and entry; a test
    # binary adds its own test files.
    add_library(vantrel_e2e_fixture STATIC ${kit_fixture})
    target_include_directories(vantrel_e2e_fixture PUBLIC ${root}/tests/e2e)
    target_link_libraries(vantrel_e2e_fixture PUBLIC xdriver GTest::gtest)
    add_library(vantrel::e2e_fixture ALIAS vantrel_e2e_fixture)

    # Reading a program's picture back: colours, and where a shape is.
    add_library(vantrel_picture_checks STATIC ${kit_pictures})
    target_include_directories(vantrel_picture_checks PUBLIC ${root}/tests/examples)
    target_link_libraries(vantrel_picture_checks PUBLIC vantrel_e2e_fixture)
    add_library(vantrel::picture_checks ALIAS vantrel_picture_checks)

    # What every program made from the skeleton does, whatever it draws,
    # with what they preload into the program, looked for beside the test
    # binary: a witness to see whether SDL's teardown runs, a delay that
    # makes every frame slow, and a witness of the environment the program
    # passes on once it runs.
    set(kit_binaries ${CMAKE_BINARY_DIR}/vantrel-test-kit)
    add_executable(skeleton_e2e_tests ${kit_checks})
    target_link_libraries(skeleton_e2e_tests PRIVATE vantrel_picture_checks)
    set_target_properties(skeleton_e2e_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${kit_binaries})
    foreach(source ${kit_preloaded})
        get_filename_component(preloaded ${source} NAME_WE)
        add_library(${preloaded} MODULE ${root}/${source})
        target_link_libraries(${preloaded} PRIVATE ${warnings} ${CMAKE_DL_LIBS})
        set_target_properties(${preloaded} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${kit_binaries})
        add_dependencies(skeleton_e2e_tests ${preloaded})
    endforeach()

    # The other SDL 1.2 library, unpacked once for every test that runs on it.
    include(${root}/cmake/OtherSdl.cmake)
    add_test(NAME e2e.unpack_${OTHER_SDL}_sdl COMMAND ${UNPACK_OTHER_SDL})
    set_tests_properties(e2e.unpack_${OTHER_SDL}_sdl PROPERTIES FIXTURES_SETUP other_sdl TIMEOUT 120)
    foreach(name INSTALLED_SDL INSTALLED_SDL_VERSION OTHER_SDL OTHER_SDL_PACKAGE OTHER_SDL_DIR)
        set_property(GLOBAL PROPERTY vantrel_kit_${name} ${${name}})
    endforeach()
    set_property(GLOBAL PROPERTY vantrel_kit_leak_suppressions ${root}/tests/sanitizers/lsan.supp)
endfunction()

# The size limits and shape declared with `program` (vantrel_add_program's
# MIN_SIZE, MAX_SIZE and ASPECT_RATIO), as the checks' options, each joined
# to its value, which is empty where none is declared: --min-size=WxH,
# --max-size=WxH, --aspect-ratio=W:H.
function(vantrel_limit_options out program)
    set(options)
    foreach(limit MIN_SIZE MAX_SIZE ASPECT_RATIO)
        string(TOLOWER "--${limit}=" option)
        string(REPLACE "_" "-" option ${option})
        list(APPEND options ${option}$<TARGET_PROPERTY:${program},VANTREL_${limit}>)
    endforeach()
    set(${out} ${options} PARENT_SCOPE)
endfunction()

# The options every run of a test binary on the program gets, from the
# arguments of the vantrel_add_e2e_tests call that asks (arg_*).
function(vantrel_e2e_options out)
    set(options --program $<TARGET_FILE:${arg_PROGRAM}>)
    if(NOT DEFINED arg_CAPTION)
        # Read once every folder is, so the program may be declared later.
        set(arg_CAPTION $<TARGET_PROPERTY:${arg_PROGRAM},VANTREL_CAPTION>)
    endif()
    list(APPEND options --caption ${arg_CAPTION})
    if(arg_CAPTION_CHANGES)
        list(APPEND options --caption-changes)
    endif()
    # The first size the program declared, which the checks expect.
    list(APPEND options --size
        $<TARGET_PROPERTY:${arg_PROGRAM},VANTREL_WIDTH>x$<TARGET_PROPERTY:${arg_PROGRAM},VANTREL_HEIGHT>)
    # The size limits and shape it declared, which the checks hold it to and
    # judge its resizes by.
    vantrel_limit_options(limits ${arg_PROGRAM})
    list(APPEND options ${limits})
    foreach(argument IN LISTS arg_ARGUMENTS)
        list(APPEND options --program-argument ${argument})
    endforeach()
    foreach(check IN LISTS arg_PICTURE)
        list(APPEND options --picture ${check})
    endforeach()
    foreach(flag PRINTS_NOTHING QUIET TAKES_NO_OPTIONS)
        if(arg_${flag})
            string(TOLOWER ${flag} option)
            string(REPLACE "_" "-" option ${option})
            list(APPEND options --${option})
        endif()
    endforeach()
    if(arg_WINDOW_MANAGER)
        list(APPEND options --window-manager ${arg_WINDOW_MANAGER})
    endif()
    if(DEFINED arg_DISPLAYS)
        if(NOT arg_DISPLAYS MATCHES "^[0-9]+(-[0-9]+)?$")
            message(FATAL_ERROR "vantrel_add_e2e_tests: DISPLAYS ${arg_DISPLAYS} is not a range"
                " of X displays such as 300-399")
        endif()
        list(APPEND options --displays ${arg_DISPLAYS})
    endif()
    if(VANTREL_SANITIZE AND arg_NO_LEAK_CHECK)
        list(APPEND options --leak-check off)
    elseif(VANTREL_SANITIZE)
        get_property(suppressions GLOBAL PROPERTY vantrel_kit_leak_suppressions)
        list(APPEND options --leak-suppressions ${suppressions})
    endif()
    set(${out} ${options} PARENT_SCOPE)
endfunction()

# The PICTURE of the vantrel_add_e2e_tests call that asks (arg_*): each
# check of its form, and with the skeleton's checks, which hold the one that
# reads it.
macro(vantrel_check_picture)
    if(arg_PICTURE AND arg_TESTS)
        message(FATAL_ERROR "vantrel_add_e2e_tests: PICTURE is checked by the skeleton's checks: "
            "declare it in a call without TESTS")
    endif()
    foreach(check IN LISTS arg_PICTURE)
        if(NOT check MATCHES "^([0-9]+x[0-9]+ )?[0-9]+%?,[0-9]+%? [0-9]+,[0-9]+,[0-9]+(~[0-9]+)?$")
            message(FATAL_ERROR "vantrel_add_e2e_tests: the PICTURE check \"${check}\" is not "
                "\"[WxH] X,Y R,G,B[~T]\", such as \"50%,50% 255,153,26\" or "
                "\"800x400 0,0 0,0,0~4\"")
        endif()
    endforeach()
endmacro()

function(vantrel_add_e2e_tests)
    if(EMSCRIPTEN)
        vantrel_add_web_tests(${ARGN})
        return()
    elseif(WIN32)
        vantrel_add_windows_tests(${ARGN})
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 0 arg
        "NO_LEAK_CHECK;CAPTION_CHANGES;PRINTS_NOTHING;QUIET;TAKES_NO_OPTIONS"
        "TESTS;PROGRAM;CAPTION;LABEL;WINDOW_MANAGER;FILTER;DISPLAYS" "ARGUMENTS;PICTURE")
    if(NOT arg_PROGRAM)
        message(FATAL_ERROR "vantrel_add_e2e_tests: no PROGRAM given")
    endif()
    vantrel_check_picture()
    vantrel_add_test_kit()
    # Here, not at the top: gtest_discover_tests finds its helper script
    # through a variable of the folder that included GoogleTest.
    include(GoogleTest)
    foreach(name INSTALLED_SDL INSTALLED_SDL_VERSION OTHER_SDL OTHER_SDL_PACKAGE OTHER_SDL_DIR)
        get_property(${name} GLOBAL PROPERTY vantrel_kit_${name})
    endforeach()
    if(NOT arg_TESTS)
        set(arg_TESTS skeleton_e2e_tests)
    endif()
    if(NOT arg_LABEL)
        set(arg_LABEL e2e)
    endif()
    add_dependencies(${arg_TESTS} ${arg_PROGRAM})
    vantrel_e2e_options(common)
    set(prefix e2e.${arg_PROGRAM})
    if(arg_WINDOW_MANAGER)
        set(prefix ${prefix}.${arg_WINDOW_MANAGER})
    endif()
    # The tests are listed when ctest runs, not as a step of the build, so
    # that a binary made in one folder serves calls from any other (a build
    # step can be added only in the binary's own folder). CMake before 3.18
    # lists them at build time: there the calls must come from the folder
    # that made the kit or the binary.
    set(discovery)
    if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.18)
        set(discovery DISCOVERY_MODE PRE_TEST)
    endif()
    # Older CMake has no TEST_FILTER: every test then runs there too.
    if(arg_FILTER AND CMAKE_VERSION VERSION_GREATER_EQUAL 3.22)
        list(APPEND discovery TEST_FILTER ${arg_FILTER})
    elseif(NOT arg_PICTURE AND CMAKE_VERSION VERSION_GREATER_EQUAL 3.22)
        # Without a picture declared its check has nothing to look at.
        list(APPEND discovery TEST_FILTER -OnDesktop.ShowsTheDeclaredPicture)
    endif()
    # Only a hang should meet the timeout. The longest checks (twenty
    # fullscreen switches on a HiDPI sway output, 20 s here when idle) take
    # six times as long on a machine loaded at twice its cores, with the
    # sessions of other suites drawing beside them.
    set(timeout 300)
    gtest_discover_tests(${arg_TESTS} ${discovery}
        TEST_PREFIX "${prefix}.${INSTALLED_SDL}."
        EXTRA_ARGS ${common} --library "${INSTALLED_SDL} ${INSTALLED_SDL_VERSION}, installed"
        PROPERTIES TIMEOUT ${timeout} LABELS ${arg_LABEL})
    gtest_discover_tests(${arg_TESTS} ${discovery}
        TEST_PREFIX "${prefix}.${OTHER_SDL}."
        EXTRA_ARGS ${common} --library "${OTHER_SDL}, ${OTHER_SDL_PACKAGE} unpacked"
                   --library-path ${OTHER_SDL_DIR}
        PROPERTIES FIXTURES_REQUIRED other_sdl TIMEOUT ${timeout} LABELS ${arg_LABEL})
endfunction()

# Whether pages can be driven here in headless Chromium: Debian's Python
# (which sees Debian's Python packages where another python3 may not) with
# the DevTools protocol's client, and Chromium itself. Sets out to TRUE or
# FALSE; without them, says once for each thing left out (what: "the
# browser tests are left out", say) which packages are missing, rather
# than failing there at configure time or in every test.
function(vantrel_find_browser out what)
    get_property(asked GLOBAL PROPERTY vantrel_browser_missing SET)
    if(NOT asked)
        find_program(VANTREL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
        find_program(VANTREL_CHROMIUM chromium)
        set(missing)
        if(NOT VANTREL_PYTHON)
            list(APPEND missing python3 python3-websocket)
        else()
            execute_process(COMMAND ${VANTREL_PYTHON} -c "import websocket"
                RESULT_VARIABLE imported OUTPUT_QUIET ERROR_QUIET)
            if(NOT imported EQUAL 0)
                list(APPEND missing python3-websocket)
            endif()
        endif()
        if(NOT VANTREL_CHROMIUM)
            list(APPEND missing chromium)
        endif()
        set_property(GLOBAL PROPERTY vantrel_browser_missing "${missing}")
    endif()
    get_property(missing GLOBAL PROPERTY vantrel_browser_missing)
    if(NOT missing)
        set(${out} TRUE PARENT_SCOPE)
        return()
    endif()
    set(${out} FALSE PARENT_SCOPE)
    get_property(said GLOBAL PROPERTY vantrel_browser_said)
    if(NOT what IN_LIST said)
        list(JOIN missing ", " names)
        message(WARNING "${names} not found: ${what}")
        set_property(GLOBAL APPEND PROPERTY vantrel_browser_said "${what}")
    endif()
endfunction()

# In a web build (emcmake) the skeleton's checks run on the program's page
# in headless Chromium (tests/web/web_test.py), as web.<program>.<check>,
# with its declared PICTURE. A program's own TESTS are desktop test
# binaries: they are left out there.
function(vantrel_add_web_tests)
    cmake_parse_arguments(PARSE_ARGV 0 arg "CAPTION_CHANGES;NO_LEAK_CHECK"
        "PROGRAM;TESTS;CAPTION;LABEL;WINDOW_MANAGER;FILTER" "PICTURE")
    vantrel_check_picture()
    if(arg_TESTS OR arg_WINDOW_MANAGER)
        return()
    endif()
    vantrel_find_browser(browser "the browser tests are left out")
    if(NOT browser)
        return()
    endif()
    get_property(root GLOBAL PROPERTY vantrel_test_kit_root)
    set(driver ${root}/tests/web/web_test.py)
    execute_process(COMMAND ${VANTREL_PYTHON} ${driver} --list-skeleton
        OUTPUT_VARIABLE checks OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE listed)
    if(NOT listed EQUAL 0)
        message(FATAL_ERROR "${driver} --list-skeleton failed")
    endif()
    string(REPLACE "\n" ";" checks "${checks}")
    if(arg_CAPTION_CHANGES)
        list(REMOVE_ITEM checks CaptionIsTheTitle)
    endif()
    set(caption)
    if(DEFINED arg_CAPTION)
        set(caption --caption "${arg_CAPTION}")
    endif()
    # The picture is read from the page's screenshots, with PIL.
    set(width $<TARGET_PROPERTY:${arg_PROGRAM},VANTREL_WIDTH>)
    set(height $<TARGET_PROPERTY:${arg_PROGRAM},VANTREL_HEIGHT>)
    set(picture --size ${width}x${height})
    foreach(check IN LISTS arg_PICTURE)
        list(APPEND picture --picture ${check})
    endforeach()
    if(arg_PICTURE)
        execute_process(COMMAND ${VANTREL_PYTHON} -c "from PIL import Image"
            RESULT_VARIABLE imported OUTPUT_QUIET ERROR_QUIET)
        if(NOT imported EQUAL 0)
            message(WARNING "python3-pil not found: ${arg_PROGRAM}'s PICTURE is not checked")
            set(arg_PICTURE)
        endif()
    endif()
    if(NOT arg_PICTURE)
        list(REMOVE_ITEM checks ShowsTheDeclaredPicture)
    endif()
    if(NOT arg_LABEL)
        set(arg_LABEL web)
    endif()
    # The size limits and shape it declared, which the canvas keeps.
    vantrel_limit_options(limits ${arg_PROGRAM})
    foreach(check ${checks})
        add_test(NAME web.${arg_PROGRAM}.${check}
            COMMAND ${VANTREL_PYTHON} ${driver} --build ${CMAKE_BINARY_DIR}
                --program ${arg_PROGRAM} ${caption} ${picture} ${limits} ${check})
        set_tests_properties(web.${arg_PROGRAM}.${check} PROPERTIES LABELS ${arg_LABEL} TIMEOUT 120)
    endforeach()
endfunction()

# The skeleton's checks that hold on Windows (docs/windows.md says why the
# others do not), as the kit's binary names them.
set(vantrel_windows_checks
    OnDesktop.OpensItsWindowAtItsSizeWithItsCaption OnDesktop.EscapeQuitsWithStatusZero
    OnDesktop.QuickTapsBetweenSlowFramesAreNotLost OnDesktop.ClosingTheWindowQuitsWithStatusZero
    OnDesktop.F1SwitchesToFullscreenAndBack OnDesktop.FollowsAResize
    OnDesktop.SleepsWhileMinimisedAndDrawsAgainWhenRestored OnDesktop.ArgumentsChangeNothing
    OnDesktopWithoutGlx.FailsToOpenTheScreenSurface
    OnDesktopWithoutAWindowManager.F1SwitchesToFullscreenAndBack
    Minimised.WakesOnlyWhenSomethingHappens Minimised.ClosingTheWindowQuitsWithStatusZero
    Minimised.EndsPromptlyWhenTheXServerDies Minimised.AResizeAndAnExposeWakeItAndItSleepsAgain
    Minimised/MinimisedSignalled.QuitsWithStatusZero/Interrupt
    OnDesktop/WithoutADisplay.*
    OnDesktop/OnAMonitorWithModes.F1CoversTheMonitorAtItsModeAndComesBack/WithAWindowManager
    OnDesktop/OnAMonitorWithModes.F1CoversTheMonitorAtItsModeAndComesBack/WithoutAWindowManager
    OnDesktop/OnTwoMonitors.TheWindowOpensInsideOneMonitor/WithAWindowManager
    OnDesktop/OnTwoMonitors.TheWindowOpensInsideOneMonitor/WithoutAWindowManager
    OnDesktop/OnTwoMonitors.F1CoversTheMonitorHoldingMostOfTheWindow/WithAWindowManager
    OnDesktop/FromAGoneDragSource.RunsOnAndQuitsWithStatusZero/Position
    OnDesktop/FromAGoneDragSource.RunsOnAndQuitsWithStatusZero/Drop
    CACHE INTERNAL "The skeleton's checks that hold on Windows")

# The kit's binaries built for this machine, for a Windows build whose
# compiler makes only Windows programs: VANTREL_HOST_TESTS names a build
# of them (vantrel's Linux tree), or they are built once, from the kit's
# sources, with the machine's own compiler (vantrel_host_kit). Sets out to
# the folder that holds skeleton_e2e_tests, once built.
function(vantrel_host_test_kit out)
    set(VANTREL_HOST_TESTS "" CACHE PATH
        "A Linux build of vantrel (or of its test kit) whose test kit drives the Windows programs")
    if(VANTREL_HOST_TESTS)
        set(${out} ${VANTREL_HOST_TESTS}/vantrel-test-kit PARENT_SCOPE)
        return()
    endif()
    set(host ${CMAKE_BINARY_DIR}/vantrel-host-kit)
    set(${out} ${host}/build/vantrel-test-kit PARENT_SCOPE)
    if(TARGET vantrel_host_kit)
        return()
    endif()
    get_property(root GLOBAL PROPERTY vantrel_test_kit_root)
    get_property(kit GLOBAL PROPERTY vantrel_test_kit_file)
    file(WRITE ${host}/source/CMakeLists.txt "cmake_minimum_required(VERSION 3.16)
project(vantrel_host_kit CXX)
set(vantrel_test_kit_root \"${root}\")
include(\"${kit}\")
vantrel_add_test_kit()
")
    include(ExternalProject)
    # This machine's compiler, not the project's toolchain.
    ExternalProject_Add(vantrel_host_kit SOURCE_DIR ${host}/source BINARY_DIR ${host}/build
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo INSTALL_COMMAND "")
endfunction()

# Each of the checks after CHECKS, a run of the kit's host-built binary
# `tests` on the Windows program `program` under wine, named
# windows.<program>.<check>, in a wine prefix and with a wineserver of its
# own, which no other check's display or end can touch (wine's desktop
# process, once started, stays on the display it first found, or on none).
# The options after OPTIONS (vantrel_e2e_options') go to every run.
function(vantrel_add_wine_checks tests program)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "LABEL" "CHECKS;OPTIONS")
    find_program(VANTREL_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
    if(NOT VANTREL_WINE64)
        message(STATUS "wine64 not found (wine): the checks under wine are left out")
        return()
    endif()
    get_property(root GLOBAL PROPERTY vantrel_test_kit_root)
    set(template ${CMAKE_BINARY_DIR}/vantrel-wine-template)
    get_property(made GLOBAL PROPERTY vantrel_wine_prefix_test SET)
    if(NOT made)
        add_test(NAME windows.wine_prefix COMMAND ${root}/tests/windows/make-prefix ${template})
        set_tests_properties(windows.wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix
            TIMEOUT 120 LABELS windows)
        set_property(GLOBAL PROPERTY vantrel_wine_prefix_test ON)
    endif()
    if(NOT arg_LABEL)
        set(arg_LABEL windows)
    endif()
    foreach(check ${arg_CHECKS})
        string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" folder "${program}.${check}")
        add_test(NAME windows.${program}.${check}
            COMMAND ${root}/tests/windows/under-wine ${template}
                    ${CMAKE_CURRENT_BINARY_DIR}/wine-${folder}
                    ${tests} --launcher ${VANTREL_WINE64} ${arg_OPTIONS} --gtest_filter=${check})
        set_tests_properties(windows.${program}.${check} PROPERTIES
            FIXTURES_REQUIRED wine_prefix LABELS ${arg_LABEL})
    endforeach()
endfunction()

# In a Windows build the skeleton's checks that hold on Windows run on the
# program under wine, driven by the kit built for this machine. A
# program's own TESTS are built by the Windows compiler: they are left out
# there.
function(vantrel_add_windows_tests)
    cmake_parse_arguments(PARSE_ARGV 0 arg
        "NO_LEAK_CHECK;CAPTION_CHANGES;PRINTS_NOTHING;QUIET;TAKES_NO_OPTIONS"
        "TESTS;PROGRAM;CAPTION;LABEL;WINDOW_MANAGER;FILTER;DISPLAYS" "ARGUMENTS")
    if(arg_TESTS OR arg_WINDOW_MANAGER)
        return()
    endif()
    vantrel_e2e_options(options)
    vantrel_host_test_kit(host)
    vantrel_add_wine_checks(${host}/skeleton_e2e_tests ${arg_PROGRAM} LABEL ${arg_LABEL}
        CHECKS ${vantrel_windows_checks} OPTIONS ${options})
    if(TARGET vantrel_host_kit)
        add_dependencies(${arg_PROGRAM} vantrel_host_kit)
    endif()
endfunction()
