#pragma once
#include "engine/System.h"
#include "engine/Vector2.h"

#include <array>
#include <map>
#include <string>
#include <vector>

struct Message;
class AudioEmitter;
class Button;
class ButtonBase;
class GameObject;
class Menu;
class MenuTransition;
class TextRenderer;
class UIRenderer;

// The kind of button AddButton makes; callers pass the number, and a number
// outside the table makes a plain button.
enum class ButtonType : int
{
    Plain = 0,
    VolumeSlider = 1,
    Toggle = 2,
    TextBox = 3,
    KeyRemap = 4,
};

// Everything the menu service keeps, in one struct. The level's part goes
// whole at every level switch (ResetSystem: level = {}); the rest lasts the
// run, and a new service starts from all of it afresh (state = {}).
struct MenuState
{
    struct Level
    {
        std::vector<Menu*> createdMenus;
        std::vector<Menu*> openMenus;
        // Entry i is the selection of openMenus[i] when the menu above it
        // opened, so it holds one entry less than openMenus (none when
        // no menu is open).
        std::vector<Button*> selectionHistory;
        Menu* menuUnderConstruction = nullptr;
        Menu* currentMenu = nullptr;
        Button* selectedButton = nullptr;
        // These point into the level; the post-load builders make the
        // next level's. Nothing may reach the old ones in between.
        GameObject* hoveredObject = nullptr;
        Button* hoveredButton = nullptr;
        bool closePending = false;
        // The menu whose close waits for the wipe. Kept apart from the
        // current menu, because another menu may open on top during the wait.
        Menu* closingMenu = nullptr;
        // Navigation is read only while set; a key capture clears it.
        bool menuInputEnabled = true;
        // The key-remap entry whose capture holds the navigation, if any: a
        // button of this level, so it goes with the level's menus.
        ButtonBase* capturingEntry = nullptr;
        // Set while a wipe runs.
        bool transitionRunning = false;
        // The six option-row markers of the built-in options menu, once built.
        std::array<UIRenderer*, 6> optionIcons = {};
        std::map<std::string, MenuTransition*> transitions;
        AudioEmitter* moveSound = nullptr;   // "SFX_Click.wav"
        AudioEmitter* selectSound = nullptr; // "SFX_Pop.wav"
        bool pauseJustClosed = false;
    } level;
    // Navigation and activation wait while it is above 0 (raw seconds).
    float repeatDelay = 0.0f;
    float pulseAngle = 0.0f; // degrees
    bool menuJustOpened = false;
    float closeTimer = 0.0f; // seconds
};

// The service that owns the menus of the running level: it builds them on
// request, keeps the stack of open menus (the top is the current menu) and
// the selection history, moves the selection from keys, the players'
// controls, pads and the pointer, activates and pulses the selected button,
// and holds the players' input off for every open menu, and the game still
// for "PauseMenu" and "InputError", in the record of GameHolds: the players'
// input is off while any menu is open, whoever else asks for it.
//
// The menus and their buttons are scene objects; the service keeps plain
// pointers to them, which a level switch empties before the objects go. Its
// state is one set for the process, reachable through the static operations
// from anywhere; the service object only carries the frame steps. Menus count
// raw time, so they work while the game is paused.
class MenuSystem : public System
{
public:
    // A second menu service is a fatal error.
    MenuSystem();
    ~MenuSystem() override;

    // The per-frame step: markers, pulse, deferred close, the buttons' own
    // steps, pointer, navigation, activation.
    void Update() override;
    void LateUpdate() override;
    // Forgets the level's menus, buttons and selection; the time scale is 1.
    void ResetSystem() override;
    void End() override;
    std::string GetName() override;

    // The process-wide menu service, or null when none exists.
    static MenuSystem* Get();

    // ---- Building: between CreateMenu and EndMenu ----
    // False, building nothing, when the level already has a menu of that
    // name. Fatal while another menu is under construction.
    static bool CreateMenu(const std::string& name, bool closable, Vector2 position, Vector2 size);
    static Menu* GetMenuUnderConstruction();
    // Picture of the title (UI layer 50) or background (UI layer 0) of the
    // menu under construction; the layer value is accepted and not used.
    static void SetMenuTitle(const std::string& path, int layerValue);
    static void SetMenuBackground(const std::string& path, int layerValue);
    // A button "<menu> [<name>]" at position (world units from the menu),
    // linked below the menu's last button. Null, with a printed line, when no
    // menu is under construction.
    static Button* AddButton(ButtonType type, const std::string& name, Vector2 position);
    // A centred UI text "<menu> [Text]" on layer 500; null as AddButton.
    static TextRenderer* AddText(const std::string& text, Vector2 position, float fontSize);
    // Stacks the buttons top to bottom, touching, centred on the menu.
    static void LayoutButtonsVertically();
    static void ClearButtonLinks();
    static void SetMenuButtonTextures(const std::string& normal, const std::string& hover,
                                      const std::string& selected, const std::string& pressed);
    // Files the menu, hidden, and prints the list of the level's menus.
    static void EndMenu();
    // Swaps the normal and hover pictures of a button of a finished menu.
    static void SetButtonTexture(const std::string& menuName, const std::string& buttonName,
                                 const std::string& normal, const std::string& hover);

    // ---- Opening and closing ----
    // With hidePrevious false the menu below stays drawn (but only the
    // current menu is navigated, hovered or clicked).
    static void OpenMenu(bool hidePrevious, const std::string& name);
    // Closes the current menu when it is closable; one that closes with a
    // wipe is removed half a second later.
    static void CloseMenu();
    // Removes the current menu at once.
    static void FinishCloseMenu();
    // Hides every open menu and forgets the open-menu stack and the history;
    // every hold on the game goes and the time scale is 1. Sends no message. Called when a level
    // switch is scheduled.
    static void CloseAllMenus();
    static void SelectButton(Button* button);
    static void DefaultButtonCallback();

    // ---- Built-in menus and pausing (menus/BuiltInMenus.cpp) ----
    // Opens "PauseMenu" and stops time, except in the levels that never
    // pause, in the frame the pause menu closed, and while something else
    // (the victory display, the curtain) holds the game frozen with neither
    // "PauseMenu" nor "InputError" open: closing the pause menu would resume
    // play under it.
    static void OpenPauseMenu();
    static void OpenPauseHowToPlay();
    static void OpenPauseOptions();
    static void OpenPauseRemap();
    static void OpenPauseQuitConfirm();
    // Closes the current menu; the time scale is then what the remaining
    // holds leave (1 in play).
    static void ResumeGame();
    // Clears the results and asks for the main menu level.
    static void ReturnToMainMenu();
    // Controller event 0: builds (once a level) and opens "InputError" over
    // whatever is open, naming the player whose pad was lost and that
    // player's "ActionDown" key, and freezes the game. Events 1 and 2 are
    // the level manager's.
    static void OnControllerUnplugged(Message message);
    // Hides the six option-row markers; nothing before they exist.
    static void HideOptionIcons();
    static bool IsMenuOpen(const std::string& name);

    // ---- Queries ----
    // The current menu's name; empty when none is open.
    static std::string GetCurrentMenuName();
    // The selected button's name, which outlives the menu's closing; empty
    // after a level switch.
    static std::string GetCurrentButtonName();
    // A named control went down this frame on a player's profile or on one
    // of the first two pads, whoever holds them: what the menus read.
    static bool IsControlPressed(const char* control);
    static Menu* GetCurrentMenu();
    static Button* GetSelectedButton();
    static Button* GetHoveredButton();
    static const std::vector<Menu*>& GetCreatedMenus();
    static const std::vector<Menu*>& GetOpenMenus();
    static const std::vector<Button*>& GetSelectionHistory();
    // The wipe registered under name, or null.
    static MenuTransition* GetTransition(const std::string& name);
    static bool IsClosePending();

    // ---- The per-level set-up after every switch, in this order ----
    static void RegisterMessageHandlers();
    static void CreateMenuSounds();
    static void CreateTransitions();
    static void BuildPauseMenus();

    // ---- Called from the menus' and buttons' destructors ----
    // A menu or button destroyed before the level ends leaves no pointer
    // behind in the service's lists.
    static void ForgetMenu(Menu* menu);
    static void ForgetButton(Button* button);

    // ---- State (MenuState, above) ----
    static inline MenuState state;

    // ---- Settings others change: the program's names for fields of state ----
    static inline float& repeatDelay = state.repeatDelay;
    static inline bool& menuInputEnabled = state.level.menuInputEnabled;
    static inline bool& transitionRunning = state.level.transitionRunning;
    static inline std::array<UIRenderer*, 6>& optionIcons = state.level.optionIcons;
    static inline std::map<std::string, MenuTransition*>& transitions = state.level.transitions;
    static inline AudioEmitter*& moveSound = state.level.moveSound;
    static inline AudioEmitter*& selectSound = state.level.selectSound;
    static inline float& pulseAngle = state.pulseAngle;
    static inline bool& pauseJustClosed = state.level.pauseJustClosed;
    static inline bool& menuJustOpened = state.menuJustOpened;
    static inline float& closeTimer = state.closeTimer;

    // The names of the objects the service makes for itself in every level.
    static constexpr const char* MovementSoundName = "[MenuSystem] Movement Sound";
    static constexpr const char* SelectionSoundName = "[MenuSystem] Selection Sound";

private:
    static void UpdateOptionIcons();
    static void Pulse();
    static void UpdatePointer();
    static void Navigate();
    static void ActivateSelected();
    // Removes menu from the open stack: hidden, the menu below (if any) shown
    // and its earlier selection restored, and the menu's holds on the game
    // and the players' input let go (Logic {1, 0} when nothing else holds).
    static void FinishClosing(Menu* menu);
    // Every setting back to its first value, as in a fresh process.
    void ResetState();
};
