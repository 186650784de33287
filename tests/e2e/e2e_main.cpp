// The end-to-end tests' entry: GoogleTest's own options, then the program
// under test, its window's caption and the SDL 1.2 library it runs on.
#include "on_desktop.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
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
                      << " --program PATH [--caption TEXT] [--size WxH] [--library NAME]"
                      << " [--library-path DIR]"
                      << " [--leak-suppressions FILE] [--leak-check on|off]"
                      << " [--window-manager openbox|mutter]\n";
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
