#pragma once
#include "engine/Vector2.h"
#include "platform/KeyCode.h"
#include "scene/Component.h"

#include <functional>
#include <string>

class ButtonBase;
class Menu;
class MenuTransition;
class TextRenderer;
class UIRenderer;

// Which state texture a button's image shows. The menu service uses Normal
// for every unselected button and Hover for the selected one; Selected and
// Pressed are there for screens that set them themselves.
namespace ButtonState
{
constexpr int Normal = 0;
constexpr int Hover = 1;
constexpr int Selected = 2;
constexpr int Pressed = 3;
}

// One button of a menu: a child object of the menu's object, made only by
// the menu service. It holds the image, the four neighbours, the state
// textures, the callback and the typed instance that decides what navigation
// and activation do.
class Button : public Component
{
public:
    // Takes the owner's UI renderer (adding one when there is none) as its
    // image on UI layer 100, and its text renderer; shows the normal texture.
    explicit Button(GameObject* owner);
    // Tells the physics and menu services to forget it; frees its instance.
    ~Button() override;
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;

    // A new button with its defaults on newOwner; nothing is copied.
    Component* Clone(GameObject* newOwner) override;
    // "Scale" (attributes "X", "Y") and "Shape"; links, textures, callback and
    // type are not stored.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;

    // The instance's per-frame step; the menu service calls it while the
    // button's menu is current.
    void Update();

    // Shows the texture of state 0..3 at scale (1, 1); an empty texture path
    // hides the image. Any other state is only stored.
    void SetState(int newState);
    // An empty pressed path becomes the normal one; the current state's
    // texture is shown again.
    void SetTextures(const std::string& normal, const std::string& hover, const std::string& selected,
                     const std::string& pressed);
    void SetCallback(std::function<void()> function);
    // The menu service's "Clap" wipe; none while no wipe is registered.
    void UseClapTransition();
    // Places the button at the menu object's world position + offset (world
    // units); the image is placed there once and does not follow the menu.
    void SetLocalPosition(const Vector2& offset);
    void ClearNeighbours();

    // ---- Typed settings, passed to the instance unchanged ----
    void BindVolume(const std::string& volumeName);
    void BindFullscreenToggle();
    void SetLabelText(const std::string& text);
    void SetTextSize(float size);
    void SetRemapPlayer(int player);
    void SetRemapAction(const std::string& action);
    void ShiftRemapText(float dx);

    // ---- Fields, in the order they are stored ----
    Vector2 scale{0.0f, 0.0f}; // "Scale"; read by nothing else
    int shape = 0;             // "Shape"; read by nothing else
    UIRenderer* uiRenderer = nullptr;
    TextRenderer* textRenderer = nullptr;
    int state = ButtonState::Normal;
    std::string buttonName; // the button's name within its menu
    Menu* menu = nullptr;
    ButtonBase* instance = nullptr; // owned
    Button* up = nullptr;
    Button* right = nullptr;
    Button* down = nullptr;
    Button* left = nullptr;
    // A key that alone activates the button; NO_CODE for the usual inputs.
    KeyCode activationKey = KeyCode::NO_CODE;
    MenuTransition* transition = nullptr;
    std::string normalTexture = "Data/Assets/Buttons/default.png";
    std::string hoverTexture = "Data/Assets/Buttons/hover.png";
    std::string selectedTexture = "Data/Assets/Buttons/selected.png";
    std::string pressedTexture = "Data/Assets/Buttons/default.png";
    // When false, activation calls no callback and starts no wipe.
    bool enabled = true;
    std::function<void()> callback;
};

// Stores button (or none) into one neighbour link of another button and
// returns the link.
Button*& SetButtonLink(Button*& link, Button* button);
