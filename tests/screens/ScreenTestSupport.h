#pragma once
// Front-end screens played on the shipped levels, at 1/64 s a frame.
#include "harness/ScriptedPlay.h"

#include "menus/Button.h"
#include "menus/Menu.h"
#include "menus/MenuSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace screentest
{
// Menus wait a sixth of a second after opening or a move: keys 12 frames apart.
constexpr int menuWait = 12;

inline ScriptedPlay::Action TapKey(KeyCode key)
{
    return [key](ScriptedPlay& p) { p.Tap(key); };
}

inline Menu* MenuNamed(const std::string& name)
{
    for (Menu* menu : MenuSystem::GetCreatedMenus())
        if (menu->menuName == name)
            return menu;
    return nullptr;
}

inline Button* ButtonNamed(const std::string& menuName, const std::string& buttonName)
{
    if (Menu* menu = MenuNamed(menuName))
        for (Button* button : menu->buttons)
            if (button->buttonName == buttonName)
                return button;
    return nullptr;
}

inline std::string NameOf(const Button* button) { return button != nullptr ? button->buttonName : "-"; }

// One row of a links table: a button and its four neighbours ("-" for none).
struct Links
{
    const char* button;
    const char* up;
    const char* right;
    const char* down;
    const char* left;
};

inline void ExpectLinks(const std::string& menu, const Links& row)
{
    const Button* button = ButtonNamed(menu, row.button);
    ASSERT_NE(button, nullptr) << menu << " " << row.button;
    EXPECT_EQ(NameOf(button->up), row.up) << menu << " " << row.button << " up";
    EXPECT_EQ(NameOf(button->right), row.right) << menu << " " << row.button << " right";
    EXPECT_EQ(NameOf(button->down), row.down) << menu << " " << row.button << " down";
    EXPECT_EQ(NameOf(button->left), row.left) << menu << " " << row.button << " left";
}

inline int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class ScreenPlay : public ScriptedPlay
{
public:
    ScreenPlay()
    {
        Settings().frameTime = 1.0f / 64.0f;
        Settings().maxFrames = 1500;
        // Frame checks may lie past the last step: the tests stop the run themselves.
        Settings().framesAfterScript = 1500;
    }
};
}
