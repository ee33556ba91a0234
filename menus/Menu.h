#pragma once
#include "engine/Vector2.h"
#include "scene/Component.h"

#include <string>
#include <vector>

class Button;
class UIRenderer;

// A menu: the component on a menu's root object, made only by the menu
// service. It keeps the background and title pictures (child objects) and
// the buttons in the order they were added; the first is selected on open.
// It owns none of those objects: they go with the scene.
class Menu : public Component
{
public:
    // Creates the child objects "<owner> [Background]" (UI layer 0) and
    // "<owner> [Title]" (UI layer 50), both hidden until given a picture.
    explicit Menu(GameObject* owner);
    // Tells the menu service to forget it.
    ~Menu() override;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // A new menu on newOwner with its defaults; nothing is copied.
    Component* Clone(GameObject* newOwner) override;
    // "canBeClosed" only: buttons, pictures and closable are not stored.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;

    std::string menuName;
    Vector2 position{0.0f, 0.0f};
    Vector2 size{0.0f, 0.0f}; // recorded only
    // Closing plays the "Clap" wipe and completes half a second later.
    bool closeWithTransition = false;
    GameObject* backgroundObject = nullptr;
    UIRenderer* backgroundRenderer = nullptr;
    // The background picture, loaded the first time the menu shows: a
    // level builds full-screen menus that most visits never open.
    std::string backgroundPath;
    GameObject* titleObject = nullptr;
    UIRenderer* titleRenderer = nullptr;
    // MenuSystem::CloseMenu leaves a menu without it open.
    bool closable = false;
    std::vector<Button*> buttons;
    bool canBeClosed = true; // stored; the menu service does not read it
};
