/*
 * Keeps the picture, links, callback and type-specific part of one menu button. The constructor
 * adds the renderers and shows the normal texture; later changes of state or textures both go
 * through SetState, which alone sets the image's texture. Update and the typed settings are passed
 * to the instance and are dropped while it is null, so the instance must be attached before
 * settings are made. The destructor takes the button out of the physics and menu services before
 * it frees the instance.
 */
#include "menus/Button.h"

#include "graphics/GraphicsSystem.h"
#include "graphics/TextRenderer.h"
#include "graphics/UIRenderer.h"
#include "menus/ButtonBase.h"
#include "menus/Menu.h"
#include "menus/MenuSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/WindowSystem.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"


namespace
{
// Not in the inspector, and a clone starts from the defaults.
const StoredField<Button> storedFields[] = {
    {"Scale", nullptr, &Button::scale},
    {"Shape", nullptr, &Button::shape},
};
}

Button::Button(GameObject* owner) : Component(owner, "Button")
{
    // Must come before SetState at the end of the constructor, which uses this pointer unchecked.
    uiRenderer = owner->AddComponent<UIRenderer>();
    uiRenderer->SetLayer(100);
    uiRenderer->sprite.SortDrawList();
    textRenderer = owner->AddComponent<TextRenderer>();
    textRenderer->drawMode = TextRenderer::LocalPosition;
    // In the UI frame with the button's picture, wherever the cameras look.
    textRenderer->camera = -2;
    textRenderer->alignment = 1;
    SetState(ButtonState::Normal);
}

Button::~Button()
{
    // The service may already be gone at shutdown, so it is checked first.
    if (PhysicsSystem* physics = PhysicsSystem::Get())
        physics->RemoveHoverButton(this);
    MenuSystem::ForgetButton(this);
    delete instance;
}

Component* Button::Clone(GameObject* newOwner) { return new Button(newOwner); }

void Button::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void Button::Deserialize(tinyxml2::XMLElement* element)
{
    // The level file writes every component's "Active"; the component reads it.
    ReadXmlBool(element, "Active", active);
    ReadStoredFields(storedFields, *this, element);
}

void Button::Update()
{
    if (instance != nullptr)
        instance->Update();
}

void Button::SetState(int newState)
{
    // Stored before the switch, so an unknown state is kept while the old picture stays.
    state = newState;
    const std::string* texture = nullptr;
    switch (newState)
    {
    case ButtonState::Normal: texture = &normalTexture; break;
    case ButtonState::Hover: texture = &hoverTexture; break;
    case ButtonState::Selected: texture = &selectedTexture; break;
    case ButtonState::Pressed: texture = &pressedTexture; break;
    default: return;
    }
    uiRenderer->SetTexture(true, true, *texture, 1.0f, 1.0f);
}

void Button::SetTextures(const std::string& normal, const std::string& hover, const std::string& selected,
                         const std::string& pressed)
{
    normalTexture = normal;
    hoverTexture = hover;
    selectedTexture = selected;
    pressedTexture = pressed.empty() ? normal : pressed;
    // Applies the new paths at once to whichever state is showing.
    SetState(state);
}

void Button::SetCallback(std::function<void()> function) { callback = std::move(function); }

void Button::UseClapTransition() { transition = MenuSystem::GetTransition("Clap"); }

void Button::SetLocalPosition(const Vector2& offset)
{
    // Without a menu the parent object gives the base position, and without a parent the offset
    // counts from the world origin.
    GameObject* menuObject = menu != nullptr ? menu->owner : owner->transform.parent;
    const Vector2 base = menuObject != nullptr ? menuObject->transform.GetWorldPosition() : Vector2();
    const Vector2 world = base + offset;
    owner->transform.SetWorldPosition(world);
    // One world unit is 100 UI pixels: with the base at (0, 0), offset (2.5, -1.0) puts the image
    // at (250, -100).
    uiRenderer->SetPosition(world.x * 100.0f, world.y * 100.0f);
}

void Button::ClearNeighbours()
{
    up = nullptr;
    right = nullptr;
    down = nullptr;
    left = nullptr;
}

// ---- Typed settings ----

void Button::BindVolume(const std::string& volumeName)
{
    if (instance != nullptr)
        instance->SetTypeName(volumeName);
}

void Button::BindFullscreenToggle()
{
    // Hands over the address of the shared flag, not its value, so the toggle changes the flag
    // itself.
    if (instance != nullptr)
        instance->BindFlag(&fullscreen);
}

void Button::SetLabelText(const std::string& text)
{
    if (instance != nullptr)
        instance->SetText(text);
}

void Button::SetTextSize(float size)
{
    if (instance != nullptr)
        instance->SetFontSize(size);
}

void Button::SetRemapPlayer(int player)
{
    if (instance != nullptr)
        instance->SetPlayerIndex(player);
}

void Button::SetRemapAction(const std::string& action)
{
    if (instance != nullptr)
        instance->SetActionName(action);
}

void Button::ShiftRemapText(float dx)
{
    if (instance != nullptr)
        instance->ShiftText(dx);
}

Button*& SetButtonLink(Button*& link, Button* button)
{
    link = button;
    return link;
}
