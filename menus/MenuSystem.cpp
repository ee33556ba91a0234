/*
 * Runs the menus as a stack: the top one is current, and it alone has its buttons stepped,
 * navigated and activated. A menu is built between CreateMenu and EndMenu, then shown by OpenMenu,
 * which saves the selection of the menu below so that FinishClosing can restore it. Update drives
 * the frame in a fixed order: pending close, button steps, pointer, navigation, activation. The
 * level's part of the static state holds plain pointers to scene objects, so ForgetMenu and
 * ForgetButton must run when those are destroyed. GameHolds is kept in step with the stack as
 * menus open and close.
 */
#include "menus/MenuSystem.h"

#include "audio/AudioEmitter.h"
#include "engine/Assert.h"
#include "engine/DebugSystem.h"
#include "engine/GameHolds.h"
#include "engine/Messaging.h"
#include "engine/TimeSystem.h"
#include "gameplay/PlayerProfile.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/TextRenderer.h"
#include "graphics/UIRenderer.h"
#include "menus/Button.h"
#include "menus/ButtonInstance.h"
#include "menus/Menu.h"
#include "menus/MenuTransition.h"
#include "platform/Gamepad.h"
#include "platform/InputProfile.h"
#include "platform/InputSystem.h"
#include "platform/WindowSystem.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
MenuSystem* instance = nullptr;

// ---- The level's menus (emptied at every level switch): names for the
// fields of MenuSystem::state.level ----
std::vector<Menu*>& createdMenus = MenuSystem::state.level.createdMenus;
std::vector<Menu*>& openMenus = MenuSystem::state.level.openMenus;
// Entry i is the button that was selected in openMenus[i] when the next menu opened over it; it
// may be null.
std::vector<Button*>& selectionHistory = MenuSystem::state.level.selectionHistory;
// Set from CreateMenu until EndMenu; the building functions act on this menu.
Menu*& menuUnderConstruction = MenuSystem::state.level.menuUnderConstruction;
Menu*& currentMenu = MenuSystem::state.level.currentMenu;
Button*& selectedButton = MenuSystem::state.level.selectedButton;
GameObject*& hoveredObject = MenuSystem::state.level.hoveredObject;
Button*& hoveredButton = MenuSystem::state.level.hoveredButton;
bool& closePending = MenuSystem::state.level.closePending;
Menu*& closingMenu = MenuSystem::state.level.closingMenu;

bool HistoryMatchesOpenMenus()
{
    // Three open menus need two saved selections, one needs none. The empty case is split off
    // because size() is unsigned and 0 - 1 would wrap round.
    return selectionHistory.size() == (openMenus.empty() ? 0 : openMenus.size() - 1);
}

bool CurrentIsTopOfStack() { return currentMenu == (openMenus.empty() ? nullptr : openMenus.back()); }

// In seconds, as is closeDelay: a held direction moves at most about six times a second.
constexpr float moveDelay = 1.0f / 6.0f;
constexpr float closeDelay = 0.5f;

bool Contains(const std::vector<Menu*>& menus, const Menu* menu)
{
    return std::find(menus.begin(), menus.end(), menu) != menus.end();
}

Menu* FindCreatedMenu(const std::string& name)
{
    // Names are unique here, since CreateMenu refuses one already listed, so the first match is
    // the only one.
    for (Menu* menu : createdMenus)
        if (menu->menuName == name)
            return menu;
    return nullptr;
}

void LoadMenuBackground(Menu* menu)
{
    UIRenderer* background = menu->backgroundRenderer;
    // An active renderer counts as showing its picture already, so opening the menu again does not
    // load it again.
    if (background == nullptr || menu->backgroundPath.empty() || background->active)
        return;
    background->SetTexture(true, true, menu->backgroundPath, 1.0f, 1.0f);
    background->sprite.SortDrawList();
}

void ShowMenu(Menu* menu, bool shown)
{
    if (menu == nullptr || menu->owner == nullptr)
        return;
    if (shown)
        LoadMenuBackground(menu);
    // Switching the root is enough to hide the buttons as well: they are its children, and
    // SelectButton tests activity through the whole hierarchy.
    menu->owner->active = shown;
}

// A number outside the table makes a plain button.
ButtonBase* MakeInstance(ButtonType type, Button* button)
{
    switch (type)
    {
    case ButtonType::VolumeSlider: return new ButtonInstance<float>(button);
    case ButtonType::Toggle: return new ButtonInstance<bool>(button);
    case ButtonType::TextBox: return new ButtonInstance<std::pair<std::string, char>>(button);
    case ButtonType::KeyRemap: return new ButtonInstance<std::pair<std::string, void>>(button);
    case ButtonType::Plain:
    default: return new ButtonInstance<void>(button);
    }
}

InputProfile* PlayerInput(int player)
{
    PlayerProfile* record = GetPlayerProfile(player);
    // Null covers both a missing player profile and a profile without an input profile.
    return record != nullptr ? record->GetInputProfile() : nullptr;
}

}

// Asks the two players' key maps first and then the gamepads under the same control name; the
// first that reports it ends the search.
bool MenuSystem::IsControlPressed(const char* control)
{
    for (int player = 0; player < 2; ++player)
        if (InputProfile* profile = PlayerInput(player); profile != nullptr && profile->GetKeyDown(control))
            return true;
    for (const Gamepad& pad : gamepads)
        if (pad.GetKeyDown(control))
            return true;
    return false;
}

namespace
{
// The menus that stop the game while they are open.
bool IsFreezingMenu(const Menu* menu) { return menu->menuName == "PauseMenu" || menu->menuName == "InputError"; }

// Editing that a button started (a volume slider's) ends with its menu.
void TellButtonsClosed(const Menu* menu)
{
    for (Button* button : menu->buttons)
        if (button->instance != nullptr)
            button->instance->MenuClosed();
}

// One row of the navigation table: the hard-coded keys, the players' and
// pads' control, and the left-stick direction that repeat the move.
struct NavigationRow
{
    KeyCode keys[2];
    const char* control;
    const char* axis; // null: no stick
    // Turns both directions of an axis into one test for a positive product: for "Left", an axis
    // value of -0.4 times -1 gives 0.4, which holds.
    float sign;
    // Called through a ButtonBase pointer, so a typed button's override runs, such as a slider's
    // MoveLeft that changes its volume.
    void (ButtonBase::*operation)();
    // Only moves start the repeat delay; Back does not.
    bool isMove;
};

// Up, left, down, right, back: the first row that holds is the one acted on.
const NavigationRow navigationRows[] = {
    {{KeyCode::UpArrow, KeyCode::W}, "Up", "Vertical_L", 1.0f, &ButtonBase::MoveUp, true},
    {{KeyCode::LeftArrow, KeyCode::A}, "Left", "Horizontal_L", -1.0f, &ButtonBase::MoveLeft, true},
    {{KeyCode::DownArrow, KeyCode::S}, "Down", "Vertical_L", -1.0f, &ButtonBase::MoveDown, true},
    {{KeyCode::RightArrow, KeyCode::D}, "Right", "Horizontal_L", 1.0f, &ButtonBase::MoveRight, true},
    {{KeyCode::Escape, KeyCode::NO_CODE}, "ActionRight", nullptr, 0.0f, &ButtonBase::Back, false},
};

bool RowHolds(const NavigationRow& row)
{
    // NO_CODE fills the second slot of a row with a single key and must not be asked for as a key.
    for (KeyCode key : row.keys)
        if (key != KeyCode::NO_CODE && Input::IsKeyTriggered(key))
            return true;
    if (MenuSystem::IsControlPressed(row.control))
        return true;
    if (row.axis != nullptr)
        for (const Gamepad& pad : gamepads)
            if (pad.GetAxis(row.axis) * row.sign > 0.0f)
                return true;
    return false;
}

// The option-row markers and the buttons of the options menu they belong to.
const char* const optionIconButtons[6] = {"Master Volume", "SFX Volume", "BGM Volume",
                                          "Fullscreen",    "RemapKeys",  "Back"};

void SetIconShown(UIRenderer* icon, bool shown)
{
    if (icon == nullptr)
        return;
    icon->active = shown;
    if (icon->owner != nullptr)
        icon->owner->active = shown;
}
}

// ---- Service ----

MenuSystem::MenuSystem()
{
    if (instance != nullptr)
        DebugSystem::ThrowError("MenuSystem: Duplicate found in Constructor");
    instance = this;
    active = true;
    // The hooks capture nothing and call static functions, so they do not depend on this object's
    // address.
    WindowSystem::SetFocusLostHook([] { OpenPauseMenu(); });
    LevelManagerSystem::SetSwitchRequestedHook([] { CloseAllMenus(); });
    LevelManagerSystem::SetLevelSetUpHook([] {
        RegisterMessageHandlers();
        CreateMenuSounds();
        CreateTransitions();
        BuildPauseMenus();
    });
    // The state is the process's: a new service starts as a fresh process would.
    ResetState();
}

MenuSystem::~MenuSystem()
{
    // An object that never became the service must leave the registered one's hooks and state
    // alone.
    if (instance != this)
        return;
    instance = nullptr;
    WindowSystem::SetFocusLostHook({});
    LevelManagerSystem::SetSwitchRequestedHook({});
    LevelManagerSystem::SetLevelSetUpHook({});
    ResetState();
}

void MenuSystem::ResetState()
{
    MenuSystem::ResetSystem();
    // Assigning into state keeps the file's references to its level fields valid; they see the
    // fresh values.
    state = {};
}

std::string MenuSystem::GetName() { return ClassNameFromFunction("MenuSystem::GetName"); }

MenuSystem* MenuSystem::Get() { return instance; }

void MenuSystem::Update()
{
    const float dt = Time::frameTime;

    UpdateOptionIcons();
    Pulse();

    if (closePending)
    {
        closeTimer -= dt;
        if (closeTimer <= 0.0f)
        {
            // The pending close is cleared before FinishClosing runs. If the menu has left the
            // stack in the meantime, for example through CloseAllMenus, that call returns without
            // doing anything.
            closePending = false;
            Menu* closing = closingMenu;
            closingMenu = nullptr;
            FinishClosing(closing);
        }
    }

    // May end slightly below zero, which is why the tests ask for greater than zero and not for
    // equality.
    if (repeatDelay > 0.0f)
        repeatDelay -= dt;

    HV_ASSERT(CurrentIsTopOfStack(), "the current menu is the top of the open stack");
    if (openMenus.empty())
        return;
    // A button's Update may open or close menus. The current menu is compared before menu->buttons
    // is read, so the walk stops as soon as another menu takes over.
    Menu* menu = currentMenu;
    for (std::size_t i = 0; menu == currentMenu && i < menu->buttons.size(); ++i)
        menu->buttons[i]->Update();

    // Comes after the button steps so that a key capture, which turns navigation off, still gets
    // its frames.
    if (!menuInputEnabled)
        return;
    const bool pointerMode = WindowSystem::IsPointerActive();
    if (pointerMode)
        UpdatePointer();

    // Only the current menu's own selection is navigated or activated: a
    // selection left in a menu below (its first button could not be
    // selected) must not run that menu's buttons.
    menu = currentMenu;
    if (menu == nullptr || menu->buttons.empty() || selectedButton == nullptr || selectedButton->menu != menu ||
        repeatDelay > 0.0f)
        return;

    // The delay was tested before this call, so a move and an activation can happen in the same
    // frame; in the frames that follow, the delay holds back both.
    Navigate();

    // Activation, with the button selected after a move; a Back may have
    // closed the menu.
    Button* button = selectedButton;
    if (button == nullptr || currentMenu == nullptr || button->menu != currentMenu)
        return;
    bool activated = false;
    // A button with its own activation key answers to that key alone: the usual keys, the pads and
    // the mouse are not asked.
    if (button->activationKey != KeyCode::NO_CODE)
        activated = Input::IsKeyTriggered(button->activationKey);
    else
        activated = Input::IsKeyTriggered(KeyCode::Space) || Input::IsKeyTriggered(KeyCode::Return) ||
                    IsControlPressed("ActionDown") ||
                    (pointerMode && Input::IsMouseLeftTriggered() && hoveredButton == button);
    if (activated)
        ActivateSelected();
}

void MenuSystem::LateUpdate()
{
    // Both flags last until the end of the frame that set them; menuJustOpened keeps SelectButton
    // silent for that long.
    pauseJustClosed = false;
    menuJustOpened = false;
}

void MenuSystem::ResetSystem()
{
    // Forgets the pointers without destroying the objects, which belong to the scene.
    state.level = {};
    GameHolds::Clear();
}

void MenuSystem::End() { ResetSystem(); }

// ---- Frame steps ----

void MenuSystem::UpdateOptionIcons()
{
    // Hiding all the markers first means that a changed selection or a closed options menu leaves
    // no old one behind.
    for (UIRenderer* icon : optionIcons)
        SetIconShown(icon, false);
    if (GetCurrentMenuName() != "Pause_Options")
        return;
    const std::string button = GetCurrentButtonName();
    // Marker i belongs to optionIconButtons[i]: with "Fullscreen" selected, optionIcons[3] is
    // shown. The two lists must keep the same order.
    for (std::size_t i = 0; i < optionIcons.size(); ++i)
        if (button == optionIconButtons[i])
            SetIconShown(optionIcons[i], true);
}

// The step is per frame, not per second.
void MenuSystem::Pulse()
{
    if (selectedButton == nullptr)
        return;
    constexpr float degreesToRadians = 3.14159265f / 180.0f;
    // The scale swings between 1 and 1.05: 1 at 0 degrees, 1.025 at 30, 1.05 at 90. The absolute
    // value turns the sine's negative half into a second beat, so at 2.5 degrees a frame one beat
    // takes 72 frames.
    const float s = 1.0f + std::fabs(0.05f * std::sin(pulseAngle * degreesToRadians));
    selectedButton->uiRenderer->SetScale(s, s);
    pulseAngle += 2.5f;
    if (pulseAngle > 360.0f)
        pulseAngle = 0.0f;
}

void MenuSystem::UpdatePointer()
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    // Without a graphics system nothing counts as hovered.
    hoveredObject = graphics != nullptr ? graphics->PickUIObject() : nullptr;
    Button* hovered = hoveredObject != nullptr ? hoveredObject->GetComponent<Button>() : nullptr;
    // A menu left drawn under the current one is not hovered.
    if (hovered != nullptr && hovered->menu != currentMenu)
        hovered = nullptr;
    hoveredButton = hovered;
    // SelectButton ignores null, so moving the pointer off the buttons keeps the last selection,
    // while the null hoveredButton stops a click from activating it.
    SelectButton(hoveredButton);
}

void MenuSystem::Navigate()
{
    for (const NavigationRow& row : navigationRows)
    {
        if (!RowHolds(row))
            continue;
        // Set before the operation runs, and also when the button has no neighbour that way.
        if (row.isMove)
            repeatDelay = moveDelay;
        // Update has checked that selectedButton is not null before calling here.
        if (ButtonBase* typed = selectedButton->instance)
            (typed->*row.operation)();
        // One row per frame: with Up and Left both held, only Up is carried out.
        return;
    }
}

void MenuSystem::ActivateSelected()
{
    // Activate may change the selection or the menu; nothing after it uses the button, and the
    // sound plays either way.
    if (ButtonBase* typed = selectedButton->instance)
        typed->Activate();
    if (selectSound != nullptr)
        selectSound->Play();
}

// ---- Building ----

bool MenuSystem::CreateMenu(const std::string& name, bool closable, Vector2 position, Vector2 size)
{
    // Building is not nested: the single menuUnderConstruction pointer would lose the unfinished
    // menu.
    if (menuUnderConstruction != nullptr)
        DebugSystem::ThrowError("Did not end previously created menu. (" + menuUnderConstruction->menuName + ")");
    // After a refusal no menu is under construction, so callers must stop here: AddButton would
    // return null and the setters would do nothing.
    if (FindCreatedMenu(name) != nullptr)
        return false;
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return false;
    GameObject* root = objects->CreateObject(name, position, nullptr);
    // Adding the component also creates the background and title children, so the setters can use
    // them straight away.
    Menu* menu = root->AddComponent<Menu>();
    menu->menuName = name;
    menu->position = position;
    menu->size = size;
    menu->closable = closable;
    menu->closeWithTransition = false;
    menuUnderConstruction = menu;
    return true;
}

Menu* MenuSystem::GetMenuUnderConstruction() { return menuUnderConstruction; }

void MenuSystem::SetMenuTitle(const std::string& path, int layerValue)
{
    if (menuUnderConstruction == nullptr || menuUnderConstruction->titleRenderer == nullptr)
        return;
    menuUnderConstruction->titleRenderer->SetTexture(true, true, path, 1.0f, 1.0f);
    menuUnderConstruction->titleRenderer->sprite.SortDrawList();
}

void MenuSystem::SetMenuBackground(const std::string& path, int layerValue)
{
    if (menuUnderConstruction == nullptr || menuUnderConstruction->backgroundRenderer == nullptr)
        return;
    UIRenderer* background = menuUnderConstruction->backgroundRenderer;
    // Only the path is recorded for a menu not shown yet; LoadMenuBackground uses it when ShowMenu
    // first shows the menu.
    menuUnderConstruction->backgroundPath = path;
    // A picture shown already is replaced at once; otherwise the menu's
    // first showing loads it.
    if (path.empty())
        background->active = false;
    else if (background->active)
        background->SetTexture(true, true, path, 1.0f, 1.0f);
}

Button* MenuSystem::AddButton(ButtonType type, const std::string& name, Vector2 position)
{
    ObjectManager* objects = ObjectManager::Get();
    if (menuUnderConstruction == nullptr || objects == nullptr)
    {
        std::cout << "Currently not working on any menus" << std::endl;
        return nullptr;
    }
    Menu* menu = menuUnderConstruction;
    GameObject* object = objects->CreateObject(menu->menuName + " [" + name + "]", position, menu->owner);
    Button* button = object->AddComponent<Button>();
    // Read before the new button is appended, otherwise back() would be the button itself.
    Button* previous = menu->buttons.empty() ? nullptr : menu->buttons.back();
    menu->buttons.push_back(button);
    button->buttonName = name;
    button->menu = menu;
    button->callback = &MenuSystem::DefaultButtonCallback;
    button->SetLocalPosition(position);
    // Buttons form a vertical chain in the order added, without wrapping: the first has no up and
    // the last no down. A down link that the caller has already set on the previous button is
    // kept.
    if (previous != nullptr && previous->down == nullptr)
        previous->down = button;
    button->up = previous;
    button->instance = MakeInstance(type, button);
    return button;
}

TextRenderer* MenuSystem::AddText(const std::string& text, Vector2 position, float fontSize)
{
    ObjectManager* objects = ObjectManager::Get();
    if (menuUnderConstruction == nullptr || objects == nullptr)
    {
        std::cout << "Currently not working on any menus" << std::endl;
        return nullptr;
    }
    GameObject* object =
        objects->CreateObject(menuUnderConstruction->menuName + " [Text]", position, menuUnderConstruction->owner);
    TextRenderer* renderer = object->AddComponent<TextRenderer>();
    renderer->drawMode = TextRenderer::LocalPosition;
    renderer->textType = TextRenderer::UIText;
    // In the UI frame, as the menu's pictures are, wherever the cameras look.
    renderer->camera = -2;
    renderer->alignment = 1;
    renderer->fontSize = fontSize;
    renderer->SetLayer(500);
    renderer->SetText(text);
    // Without a graphics system the text is still made and returned, but not moved to the UI list.
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->MoveToUIList(&renderer->entry);
    return renderer;
}

void MenuSystem::LayoutButtonsVertically()
{
    Menu* menu = menuUnderConstruction;
    if (menu == nullptr || menu->buttons.empty())
        return;
    // Gives the drawn height in world units at 100 pixels to a unit: a 200 pixel texture at scale
    // 0.5 is 1 unit high. The textures must therefore be set before the layout is made.
    auto imageHeight = [](const Button* button) {
        const UIComponent& image = button->uiRenderer->sprite;
        return image.textureSize.y * image.sizeScale.y / 100.0f;
    };
    float total = 0.0f;
    for (const Button* button : menu->buttons)
        total += imageHeight(button);
    const Vector2 centre = menu->owner->transform.GetWorldPosition();
    // Starts at the top edge of a block centred on the menu and works down. With heights 1, 2 and
    // 1 around y = 0 the total is 4, y starts at 2, and the buttons' centres land at 1.5, 0 and
    // -1.5.
    float y = centre.y + total / 2.0f;
    std::cout << "Total height for " << menu->menuName << " = " << Vector2(0.0f, total) << std::endl;
    for (Button* button : menu->buttons)
    {
        const float h = imageHeight(button);
        const Vector2 place(centre.x, y - h / 2.0f);
        button->owner->transform.SetWorldPosition(place);
        // The renderer is given pixels, so the world position is multiplied by the same 100 that
        // imageHeight divides by.
        button->uiRenderer->SetPosition(place.x * 100.0f, place.y * 100.0f);
        y -= h;
    }
}

void MenuSystem::ClearButtonLinks()
{
    if (menuUnderConstruction == nullptr)
        return;
    // Also removes the chain AddButton made. A button added after this call is linked to the one
    // before it again.
    for (Button* button : menuUnderConstruction->buttons)
        button->ClearNeighbours();
}

void MenuSystem::SetMenuButtonTextures(const std::string& normal, const std::string& hover,
                                       const std::string& selected, const std::string& pressed)
{
    if (menuUnderConstruction == nullptr)
        return;
    // Reaches the buttons added so far; later ones keep their own textures.
    for (Button* button : menuUnderConstruction->buttons)
        button->SetTextures(normal, hover, selected, pressed);
}

void MenuSystem::EndMenu()
{
    if (menuUnderConstruction == nullptr)
        return;
    // From here on OpenMenu and SetButtonTexture can find the menu by name.
    createdMenus.push_back(menuUnderConstruction);
    // A finished menu starts hidden, which also puts off loading its background until it is
    // opened.
    ShowMenu(menuUnderConstruction, false);
    menuUnderConstruction = nullptr;
    std::cout << "------------------- Menu List -------------------" << std::endl;
    for (const Menu* menu : createdMenus)
        std::cout << "[" << menu->menuName << "]" << std::endl;
}

void MenuSystem::SetButtonTexture(const std::string& menuName, const std::string& buttonName,
                                  const std::string& normal, const std::string& hover)
{
    // Searches finished menus only, so a menu under construction is not found. A missing menu and
    // a missing button end in the same log line.
    for (Menu* menu : createdMenus)
    {
        if (menu->menuName != menuName)
            continue;
        for (Button* button : menu->buttons)
            if (button->buttonName == buttonName)
            {
                button->SetTextures(normal, hover, "", "");
                return;
            }
    }
    DebugSystem::LogAndPrint("MenuSystem::SetButtonTexture failed to find the desired button");
}

// ---- Opening and closing ----

void MenuSystem::OpenMenu(bool hidePrevious, const std::string& name)
{
    // A menu stands on the stack at most once; FinishClosing and ForgetMenu look it up by its
    // first match.
    for (const Menu* open : openMenus)
        if (open->menuName == name)
        {
            std::cout << "Opening an already opened menu." << std::endl;
            return;
        }
    Menu* menu = FindCreatedMenu(name);
    if (menu == nullptr)
    {
        std::cout << "Tried to open a non-existent menu" << std::endl;
        return;
    }
    // A key capture of the menu below cannot go on (only the current menu's
    // buttons step) and would keep every menu's input off for good.
    ButtonInstance<std::pair<std::string, void>>::CancelRunningCapture();
    if (!openMenus.empty())
    {
        if (hidePrevious)
            ShowMenu(currentMenu, false);
        // Saved before SelectButton below replaces it. The first menu saves nothing, which keeps
        // the history one shorter than the stack.
        selectionHistory.push_back(selectedButton);
    }
    currentMenu = menu;
    // Set before the selection so that opening does not play the move sound.
    menuJustOpened = true;
    // Must come before SelectButton, which refuses a button whose hierarchy is inactive.
    ShowMenu(menu, true);
    // A menu without buttons leaves the selection with the menu below; Update compares the
    // button's menu, so it is not activated from here.
    if (!menu->buttons.empty())
        SelectButton(menu->buttons.front());
    openMenus.push_back(menu);
    HV_ASSERT(HistoryMatchesOpenMenus(), "one saved selection for every open menu under the current one");
    if (IsFreezingMenu(menu))
        GameHolds::Freeze(menu);
    // Taken for each menu under its own pointer, so that closing one gives back that menu's hold
    // and not another's.
    GameHolds::HoldInput(menu);
}

void MenuSystem::CloseMenu()
{
    std::cout << "Beginning to close menu" << std::endl;
    Menu* menu = currentMenu;
    if (menu == nullptr || !menu->closable)
        return;
    // The time scale follows once the menu is off the stack.
    if (menu->menuName == "PauseMenu")
        pauseJustClosed = true;
    if (!menu->closeWithTransition)
    {
        FinishClosing(menu);
        return;
    }
    // One wipe covers one close: a close still waiting for an earlier wipe
    // is completed now rather than forgotten.
    if (closePending && closingMenu != menu)
        FinishClosing(closingMenu);
    // Without a "Clap" transition the close still waits for the timer, just with no wipe.
    if (MenuTransition* clap = GetTransition("Clap"))
        clap->Begin(nullptr);
    closePending = true;
    // Update counts this down and calls FinishClosing at zero. Closing the same menu again while
    // it waits starts the half second over.
    closeTimer = closeDelay;
    closingMenu = menu;
}

// Completes the close at once, without looking at closable or the wipe. With no menu open,
// FinishClosing returns on null.
void MenuSystem::FinishCloseMenu() { FinishClosing(currentMenu); }

void MenuSystem::FinishClosing(Menu* menu)
{
    // A menu that is no longer open is not an error: a delayed close may arrive after the menu has
    // gone.
    const auto found = std::find(openMenus.begin(), openMenus.end(), menu);
    if (menu == nullptr || found == openMenus.end())
        return;
    HV_ASSERT(HistoryMatchesOpenMenus(), "one saved selection for every open menu under the current one");
    // Taken before the erase, which invalidates the iterator; the index is still needed for the
    // history.
    const auto index = static_cast<std::size_t>(found - openMenus.begin());
    const bool wasCurrent = index + 1 == openMenus.size();
    ShowMenu(menu, false);
    openMenus.erase(found);
    TellButtonsClosed(menu);
    GameHolds::Unfreeze(menu);
    if (!wasCurrent)
    {
        // A menu opened on top meanwhile: it stays current with its
        // selection, and the selection saved over the closed menu goes.
        selectionHistory.erase(selectionHistory.begin() + static_cast<std::ptrdiff_t>(index));
        GameHolds::ReleaseInput(menu);
        return;
    }
    if (!openMenus.empty())
    {
        currentMenu = openMenus.back();
        // The menu below may have been hidden when this one opened. It has to be active again
        // before its saved button can be selected.
        ShowMenu(currentMenu, true);
    }
    else
    {
        currentMenu = nullptr;
    }
    // The last hold gone, the players' input comes back (Logic {1, 0}).
    GameHolds::ReleaseInput(menu);
    if (!selectionHistory.empty())
    {
        // May be null if that button was destroyed meanwhile; SelectButton then leaves the
        // selection as it is.
        Button* previous = selectionHistory.back();
        selectionHistory.pop_back();
        SelectButton(previous);
    }
}

void MenuSystem::CloseAllMenus()
{
    // A level switch is on its way: whatever held this level goes with it.
    GameHolds::Clear();
    // Closes regardless of closable and without a wipe. No hold is given back menu by menu, since
    // Clear has dropped them all.
    for (Menu* menu : openMenus)
    {
        ShowMenu(menu, false);
        TellButtonsClosed(menu);
    }
    // Emptied together with the history and the current menu, as the checks in Update and OpenMenu
    // compare the three.
    openMenus.clear();
    selectionHistory.clear();
    currentMenu = nullptr;
    pauseJustClosed = false;
}

void MenuSystem::SelectButton(Button* button)
{
    // Refusing the button already selected keeps the pointer, which selects again in each frame,
    // from restarting the pulse and the sound.
    if (button == nullptr || button == selectedButton || !button->active || button->owner == nullptr ||
        !button->owner->IsActiveInHierarchy())
        return;
    if (selectedButton != nullptr)
    {
        selectedButton->SetState(ButtonState::Normal);
        // Pulse may have left the old button enlarged, and it scales only the selected one, so the
        // size is put back here.
        selectedButton->uiRenderer->SetScale(1.0f, 1.0f);
    }
    selectedButton = button;
    button->SetState(ButtonState::Hover);
    // Angle 0 is scale 1, so the new button grows from its normal size.
    pulseAngle = 0.0f;
    if (!menuJustOpened && moveSound != nullptr)
        moveSound->Play();
}

void MenuSystem::DefaultButtonCallback()
{
    std::cout << "Current button [" << GetCurrentButtonName() << "] has nothing mapped to it" << std::endl;
}

// ---- Queries ----

std::string MenuSystem::GetCurrentMenuName() { return openMenus.empty() ? std::string() : openMenus.back()->menuName; }

std::string MenuSystem::GetCurrentButtonName()
{
    // Empty when nothing is selected, so a button without a name looks the same to the caller.
    return selectedButton != nullptr ? selectedButton->buttonName : std::string();
}

Menu* MenuSystem::GetCurrentMenu() { return currentMenu; }
Button* MenuSystem::GetSelectedButton() { return selectedButton; }
Button* MenuSystem::GetHoveredButton() { return hoveredButton; }
// The three list getters return the live lists, not copies; opening, closing or destroying a menu
// while walking one can invalidate the walk.
const std::vector<Menu*>& MenuSystem::GetCreatedMenus() { return createdMenus; }
const std::vector<Menu*>& MenuSystem::GetOpenMenus() { return openMenus; }
const std::vector<Button*>& MenuSystem::GetSelectionHistory() { return selectionHistory; }
bool MenuSystem::IsClosePending() { return closePending; }

MenuTransition* MenuSystem::GetTransition(const std::string& name)
{
    const auto found = transitions.find(name);
    // An unknown name gives null and adds no entry to the map, as operator[] would.
    return found != transitions.end() ? found->second : nullptr;
}

// ---- Post-load builders ----

void MenuSystem::CreateMenuSounds()
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return;
    // These objects belong to the service, not to the level: a level saved
    // while they exist must not carry them.
    auto make = [objects](const char* name, const char* clip) {
        // Made without a parent, so the sounds do not go inactive with a menu.
        GameObject* object = objects->CreateObject(name, Vector2{0.0f, 0.0f}, nullptr);
        object->notSaved = true;
        AudioEmitter* emitter = object->AddComponent<AudioEmitter>();
        emitter->SetAudioClip(clip);
        return emitter;
    };
    moveSound = make(MovementSoundName, "SFX_Click.wav");
    selectSound = make(SelectionSoundName, "SFX_Pop.wav");
}

// ---- Forgetting destroyed menus and buttons ----

void MenuSystem::ForgetMenu(Menu* menu)
{
    // Reached from Menu's destructor, so the pointer is compared and not followed.
    std::erase(createdMenus, menu);
    if (menuUnderConstruction == menu)
        menuUnderConstruction = nullptr;
    // A close waiting for this menu is dropped, otherwise the timer would run out with a dangling
    // pointer.
    if (closingMenu == menu)
    {
        closingMenu = nullptr;
        closePending = false;
    }
    const auto found = std::find(openMenus.begin(), openMenus.end(), menu);
    if (found == openMenus.end())
        return;
    // Keep entry i of the history belonging to openMenus[i]: a menu under
    // the top takes its own entry along, the top takes the entry of the
    // menu that is now on top (which has no menu above it any more).
    HV_ASSERT(HistoryMatchesOpenMenus(), "one saved selection for every open menu under the current one");
    const auto index = static_cast<std::size_t>(found - openMenus.begin());
    openMenus.erase(found);
    GameHolds::Drop(menu);
    // With A, B and C open and selections a and b saved, destroying B (index 1) removes b and
    // leaves a for A. Destroying C (index 2, past the end) also removes the last entry, b, because
    // B is now on top.
    if (!selectionHistory.empty())
        selectionHistory.erase(selectionHistory.begin() +
                               static_cast<std::ptrdiff_t>(index < selectionHistory.size() ? index
                                                                                           : selectionHistory.size() - 1));
    // Taken from the stack again, so Update's check that the current menu is its top still holds.
    currentMenu = openMenus.empty() ? nullptr : openMenus.back();
}

void MenuSystem::ForgetButton(Button* button)
{
    if (selectedButton == button)
        selectedButton = nullptr;
    if (hoveredButton == button)
    {
        hoveredButton = nullptr;
        hoveredObject = nullptr;
    }
    // Replaced by null rather than erased: the history must keep one entry for each menu under the
    // top.
    std::replace(selectionHistory.begin(), selectionHistory.end(), button, static_cast<Button*>(nullptr));
    Menu* menu = button->menu;
    // The button's menu may have been destroyed first. ForgetMenu has then taken it out of both
    // places tested here, so the pointer is not followed.
    if (menu == nullptr || (menu != menuUnderConstruction && !Contains(createdMenus, menu)))
        return;
    std::erase(menu->buttons, button);
    for (Button* other : menu->buttons)
        for (Button** link : {&other->up, &other->right, &other->down, &other->left})
            if (*link == button)
                *link = nullptr;
}
