/*
 * Pins the lookup tables behind key handling: code to name, gamepad bit to code, and SDL scancode
 * to virtual key. The functions are called directly, with no window or input service, and a value
 * without an entry must give a fixed fallback instead of an error.
 */
#include <gtest/gtest.h>

#include "platform/EventTranslation.h"
#include "platform/KeyCode.h"

#include <SDL.h>

#include <set>

TEST(KeyCodeNames, EveryNamedCodePrintsItsOwnUniqueName)
{
    const auto& names = KeyCodeNames();
    EXPECT_EQ(names.size(), 128u);
    std::set<std::string> seen;
    for (const auto& [code, name] : names)
    {
        EXPECT_EQ(KeyCodeToString(code), std::string("KeyCode::") + name);
        // insert reports false for a name already in the set, so two codes sharing a name fail
        // here.
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
}

TEST(KeyCodeNames, SpotValuesAndUnnamedValues)
{
    // The named codes are not one unbroken range: 4112 has a name while 4110, 256 and 3 do not.
    // The two slash keys, 108 and 111, must keep different names.
    const std::pair<int, const char*> cases[] = {
        {65, "KeyCode::A"},           {4112, "KeyCode::GP_L_TRIGGER"}, {108, "KeyCode::KeypadSlash"},
        {111, "KeyCode::KeypadDivide"}, {192, "KeyCode::BackQuote"},   {222, "KeyCode::Quote"},
        {4110, "No key"},             {3, "No key"},                  {-1, "No key"},
        {256, "No key"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(KeyCodeToString(static_cast<KeyCode>(value)), text) << value;
}

TEST(KeyCodeNames, XInputBitsMapToPadCodes)
{
    // A value must match one button exactly. 0x0003 is up and down together, 0x0001 | 0x0002, and
    // gives NO_CODE rather than either; 0x0400 is a single bit with no button.
    const std::pair<std::uint16_t, KeyCode> cases[] = {
        {0x0001, KeyCode::GP_DPAD_UP},    {0x0002, KeyCode::GP_DPAD_DOWN},  {0x0004, KeyCode::GP_DPAD_L},
        {0x0008, KeyCode::GP_DPAD_R},     {0x0010, KeyCode::GP_START},      {0x0020, KeyCode::GP_BACK},
        {0x0040, KeyCode::GP_L_THUMB},    {0x0080, KeyCode::GP_R_THUMB},    {0x0100, KeyCode::GP_L_SHOULDER},
        {0x0200, KeyCode::GP_R_SHOULDER}, {0x1000, KeyCode::GAMEPAD_A},     {0x2000, KeyCode::GAMEPAD_B},
        {0x4000, KeyCode::GAMEPAD_X},     {0x8000, KeyCode::GAMEPAD_Y},     {0x0400, KeyCode::NO_CODE},
        {0x0003, KeyCode::NO_CODE},
    };
    for (const auto& [bit, code] : cases)
        EXPECT_EQ(GamepadButtonToKeyCode(bit), code) << bit;
    EXPECT_EQ(GamepadControlNames().size(), 13u);
    EXPECT_EQ(GamepadControlNames().at("ActionDown"), KeyCode::GAMEPAD_A);
    EXPECT_EQ(GamepadControlNames().count("Back"), 0u);
}

TEST(KeyCodeNames, ScancodesGiveVirtualKeys)
{
    // Modifiers give side-neutral codes here, so left Shift is 0x10, or 16. Telling left from
    // right happens later, where left Shift ends up in key table entry 160.
    const std::pair<SDL_Scancode, std::uint32_t> cases[] = {
        {SDL_SCANCODE_A, 'A'},        {SDL_SCANCODE_Z, 'Z'},          {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_9, '9'},        {SDL_SCANCODE_F1, 0x70},        {SDL_SCANCODE_F11, 0x7A},
        {SDL_SCANCODE_F24, 0x87},     {SDL_SCANCODE_KP_0, 0x60},      {SDL_SCANCODE_KP_5, 0x65},
        {SDL_SCANCODE_KP_ENTER, 0x0D}, {SDL_SCANCODE_ESCAPE, 0x1B},   {SDL_SCANCODE_SEMICOLON, 0xBA},
        {SDL_SCANCODE_GRAVE, 0xC0},   {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_UP, 0x26},
        {SDL_SCANCODE_LSHIFT, 0x10},  {SDL_SCANCODE_RCTRL, 0x11},     {SDL_SCANCODE_RALT, 0x12},
        {SDL_SCANCODE_LGUI, 0x5B},    {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& [scancode, vk] : cases)
        EXPECT_EQ(EventTranslation::VirtualKeyFromScancode(scancode), vk) << SDL_GetScancodeName(scancode);
}
