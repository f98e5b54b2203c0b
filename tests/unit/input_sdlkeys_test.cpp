// The window's key table against the names the game uses.
#include <gtest/gtest.h>

#include <SDL_mouse.h>

#include <set>
#include <string>

#include "engine/input/KeyNames.hpp"
#include "engine/platform/SdlKeys.hpp"

namespace keys = eng::sdlkeys;

namespace {

// Checks the table that links SDL scancodes to the game's key names, in both directions and
// against the list of names the engine keeps without a window. Names go to scancodes and back
// again, so a wrong row shows up even when each lookup alone finds something. An unknown scancode
// gives an empty name, and an unknown name gives the unknown scancode.
TEST(SdlKeys, EveryKeyTheGameNamesHasAScancode) {
    for (const char* name : {"Escape", "A", "H", "PageDown", "RightControl", "1", "2", "3", "4", "5", "6", "7", "8",
                             "9", "Tab", "Z", "R", "G", "C", "F11", "F12", "Space", "LeftShift", "Q", "E", "B", "W",
                             "S", "D", "LeftControl", "LeftArrow", "RightArrow", "UpArrow", "DownArrow"}) {
        SDL_Scancode code = keys::scancodeOf(name);
        EXPECT_NE(code, SDL_SCANCODE_UNKNOWN) << name;
        EXPECT_EQ(keys::keyName(code), name);
    }
    EXPECT_EQ(keys::scancodeOf("1"), SDL_SCANCODE_1);
    EXPECT_EQ(keys::scancodeOf("PageDown"), SDL_SCANCODE_PAGEDOWN);
    EXPECT_EQ(keys::scancodeOf("RightControl"), SDL_SCANCODE_RCTRL);
}

TEST(SdlKeys, EachScancodeHasOneNameAndOnlyTheBackKeySharesOne) {
    std::set<int> codes;
    std::set<std::string_view> names;
    for (const auto& k : keys::table()) {
        // insert reports false in second when the value was there already, so a scancode listed
        // twice fails here by name.
        EXPECT_TRUE(codes.insert(k.scancode).second) << k.name;
        if (!names.insert(k.name).second) {
            EXPECT_EQ(k.scancode, SDL_SCANCODE_AC_BACK) << k.name;
        }
    }
    EXPECT_EQ(keys::keyName(SDL_SCANCODE_AC_BACK), "Escape");
    // Two rows carry this name, and the lookup by name has to give the keyboard's key, not the
    // back key.
    EXPECT_EQ(keys::scancodeOf("Escape"), SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(keys::keyName(SDL_SCANCODE_KP_1), "Keypad1");
    EXPECT_TRUE(keys::keyName(SDL_SCANCODE_UNKNOWN).empty());
    EXPECT_EQ(keys::scancodeOf("NoSuchKey"), SDL_SCANCODE_UNKNOWN);
}

// Scripts check key names against the headless list; the window must know exactly those.
TEST(SdlKeys, TheTableNamesExactlyTheGamesKeyNames) {
    // Sets are compared, so order does not matter and the doubled Escape counts once. A name
    // missing on either side fails.
    std::set<std::string_view> table, names(eng::keyNames().begin(), eng::keyNames().end());
    for (const auto& k : keys::table()) table.insert(k.name);
    EXPECT_EQ(table, names);
    EXPECT_TRUE(eng::isKeyName("PageDown"));
    EXPECT_FALSE(eng::isKeyName("NoSuchKey"));
}

TEST(SdlKeys, MouseButtonsMapToTheGamesIndices) {
    // SDL numbers the buttons left, middle, right from 1, while the game counts left, right,
    // middle from 0. Subtracting one would therefore swap the right and middle buttons.
    EXPECT_EQ(keys::mouseButtonIndex(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(keys::mouseButtonIndex(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(keys::mouseButtonIndex(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(keys::mouseButtonIndex(SDL_BUTTON_X1), 3);
    EXPECT_EQ(keys::mouseButtonIndex(SDL_BUTTON_X2), 4);
    EXPECT_EQ(keys::mouseButtonIndex(0), -1);
}

}  // namespace
