// The end-to-end tests' entry: GoogleTest's own options, then the program
// under test, its window's caption and the SDL 1.2 library it runs on.
#include "on_desktop.h"

#include <cstdio>
#include <iostream>

namespace {

// What an option without a value turns on, or null.
bool* Flag(const std::string& option)
{
    // Flags are matched here before main reads a value; one that was missed would take the next
    // argument as its value.
    if (option == "--caption-changes") {
        return &captionChanges;
    }
    if (option == "--prints-nothing") {
        return &printsNothing;
    }
    if (option == "--quiet") {
        return &quiet;
    }
    return option == "--takes-no-options" ? &takesNoOptions : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    // GoogleTest takes its own options out of argv and lowers argc, so the loop below meets only
    // the rest and must come after it.
    testing::InitGoogleTest(&argc, argv);
    // The body moves i itself, by one for a flag or joined option and by two for an option with a
    // separate value: "--quiet --size 800x600" takes it from 1 to 2 to 4.
    for (int i = 1; i < argc;) {
        const std::string option = argv[i++];
        if (bool* flag = Flag(option)) {
            *flag = true;
            continue;
        }
        // Joined to their values, which may be empty: no limit declared.
        if (option.rfind("--min-size=", 0) == 0 || option.rfind("--max-size=", 0) == 0 ||
            option.rfind("--aspect-ratio=", 0) == 0) {
            if (ReadSizeLimit(option) || option.back() == '=') {
                continue;
            }
            std::cerr << argv[0] << ": " << option << " is not a size (WxH) or shape (W:H)\n";
            return 2;
        }
        // An option that ends the command line gets an empty value, so a trailing --size fails to
        // parse and ends at the usage text.
        const std::string value = i < argc ? argv[i++] : "";
        // Some conditions below also do the storing, which is why their branches are empty. For
        // --size, "800x600" fills both numbers; "800" fills only the width, makes sscanf return 1
        // and ends with status 2 before a test can use it.
        if (option == "--program") {
            programPath = value;
        } else if (option == "--caption") {
            caption = value;
        } else if (option == "--program-argument") {
            // Repeated options add up in the order given.
            programArguments.push_back(value);
        } else if (option == "--picture") {
            declaredPicture.push_back(value);
        } else if (option == "--launcher") {
            launcher.push_back(value);
        } else if (option == "--displays" && ParseDisplayRange(value, defaultDisplays)) {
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
            // Unknown options and rejected values both end here, before any test runs.
            std::cerr << "usage: " << argv[0]
                      << " --program PATH [--program-argument ARG]... [--launcher WORD]..."
                      << " [--caption TEXT] [--caption-changes] [--size WxH]"
                      << " [--picture CHECK]... [--prints-nothing] [--quiet]"
                      << " [--min-size=WxH] [--max-size=WxH] [--aspect-ratio=W:H]"
                      << " [--takes-no-options] [--displays FIRST-LAST]"
                      << " [--library NAME]"
                      << " [--library-path DIR]"
                      << " [--leak-suppressions FILE] [--leak-check on|off]"
                      << " [--window-manager openbox|mutter]\n";
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
