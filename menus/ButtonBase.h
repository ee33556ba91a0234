#pragma once
#include <string>

class Button;

// What navigation and activation do on one button. The base moves along the
// button's links, closes the menu on Back and runs the callback (or the
// button's wipe) on activation; the typed instances change parts of that.
// The typed setters are ignored here, so a button of one type can be given
// another type's settings without harm.
class ButtonBase
{
public:
    explicit ButtonBase(Button* owner) : button(owner) {}
    virtual ~ButtonBase() = default;
    ButtonBase(const ButtonBase&) = delete;
    ButtonBase& operator=(const ButtonBase&) = delete;

    // Select the up, down, left or right neighbour; a missing or hidden
    // neighbour leaves the selection where it is.
    virtual void MoveUp();
    virtual void MoveDown();
    virtual void MoveLeft();
    virtual void MoveRight();
    // Closes the current menu.
    virtual void Back();
    // Only while the button is enabled: starts its wipe, which calls the
    // callback once the screen is covered, or else calls the callback.
    virtual void Activate();
    // Every frame while the button's menu is current.
    virtual void Update() {}
    // The button's menu left the open stack.
    virtual void MenuClosed() {}

    // ---- Typed settings, forwarded by the button ----
    virtual void SetTypeName(const std::string& name) {}
    virtual void BindFlag(bool* flag) {}
    virtual void SetFlag(bool value) {}
    virtual void Toggle() {}
    virtual void SetText(const std::string& text) {}
    virtual void SetFontSize(float size) {}
    virtual void SetPlayerIndex(int index) {}
    virtual void SetActionName(const std::string& action) {}
    virtual void ShiftText(float dx) {}

    // The button that owns this object; set once at creation.
    Button* const button;
};
