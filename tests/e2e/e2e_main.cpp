// The end-to-end tests' entry: GoogleTest's own options, then the program
// under test, its window's caption and the SDL 1.2 library it runs on.
#include "on_desktop.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc;) {
        const std::string option = argv[i++];
        if (option == "--caption-changes" || option == "--quiet") { // options without a value
            (option == "--quiet" ? quiet : captionChanges) = true;
            continue;
        }
        const std::string value = i < argc ? argv[i++] : "";
        if (option == "--program") {
            programPath = value;
        } else if (option == "--caption") {
            caption = value;
        } else if (option == "--size" &&
                   sscanf(value.c_str(), "%dx%d", &firstWidth, &firstHeight) == 2) {
        } else if (option == "--library") {
            library = value;
        } else if (option == "--library-path") {
            libraryPath = value;
        } else if (option == "--leak-suppressions") {
            leakSuppressions = value;
        } else if (option == "--leak-check" && (value == "on" || value == "off")) {
            leakCheck = value == "on";
        } else if (option == "--window-manager" &&
                   WindowManagerNamed(value, windowManagerProgram)) {
        } else {
            std::cerr << "usage: " << argv[0]
                      << " --program PATH [--caption TEXT] [--caption-changes] [--quiet] [--size WxH]"
                      << " [--library NAME]"
                      << " [--library-path DIR]"
                      << " [--leak-suppressions FILE] [--leak-check on|off]"
                      << " [--window-manager openbox|mutter]\n";
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
