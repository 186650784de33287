// A program that declared it takes text gets the characters a user types
// into it, composed as in any X program: dead keys, Compose sequences, and
// a Compose table of the user's own.
#include "on_desktop.h"

#include <X11/keysym.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct Typing {
    const char* name;
    std::vector<unsigned long> keys;
    const char* userTable; // the user's own Compose file; null: the locale's
    const char* typed;     // what the program reports
};

void PrintTo(const Typing& c, std::ostream* out)
{
    *out << c.name;
}

class TextInput : public OnDesktop, public testing::WithParamInterface<Typing> {};

TEST_P(TextInput, ComposesWhatTheKeysMake)
{
    const Typing& typing = GetParam();
    BindKeysyms(desktop, typing.keys);
    // A UTF-8 locale every system has, whose Compose table is the one of
    // en_US.UTF-8.
    std::vector<EnvChange> env = {{"LANG", "C.UTF-8"}, {"LC_ALL", std::nullopt},
                                  {"LC_CTYPE", std::nullopt}, {"XCOMPOSEFILE", std::nullopt}};
    if (typing.userTable) {
        const std::string path = desktop.folder + "/XCompose";
        std::ofstream(path) << typing.userTable;
        env.push_back({"XCOMPOSEFILE", path});
    }
    Launch({}, env);
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    Focus(window);
    for (unsigned long key : typing.keys) {
        PressKey(desktop, key, Milliseconds(30));
    }
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(program.outputPath) == typing.typed; },
                          changeBound))
        << "the program reported:\n" << ReadFile(program.outputPath);
    PressKey(desktop, XK_Escape);
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end";
    EXPECT_EQ(program.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    OnDesktop, TextInput,
    testing::Values(
        Typing{"PlainKey", {XK_a}, nullptr, "typed U+0061\n"},
        Typing{"DeadKey", {XK_dead_acute, XK_e}, nullptr, "typed U+00E9\n"},
        Typing{"ComposeSequence", {XK_Multi_key, XK_o, XK_c}, nullptr, "typed U+00A9\n"},
        Typing{"UsersOwnTable", {XK_Multi_key, XK_x, XK_y},
               "<Multi_key> <x> <y> : \"\xd0\xb6\"\n", "typed U+0436\n"}),
    [](const testing::TestParamInfo<Typing>& info) { return info.param.name; });

} // namespace
