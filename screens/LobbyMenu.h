#pragma once
#include "scene/ScriptableBehaviour.h"

#include <array>
#include <string>
#include <vector>

class UIRenderer;

// The walk-around main menu: the lobby's music, its seven menus, the order
// badges over the quick-play buttons and the row labels of its options
// page. The menu callbacks are plain functions that need no lobby, so the
// room's stands and the title screen share them.
class LobbyMenu : public ScriptableBehaviour
{
public:
    explicit LobbyMenu(GameObject* owner) : ScriptableBehaviour(owner, "LobbyMenu") {}

    void Awake() override;
    void Update() override;
    // Stops the music channel itself: the lobby's tune ends with the lobby.
    void OnDestroy() override;
    ScriptableBehaviour* Clone(GameObject* newOwner) override;

    // ---- Menu callbacks ----
    static void OpenPlaythroughSelect();
    static void OpenQuitConfirm();
    static void OpenOptions();
    static void OpenHowToPlay();
    static void OpenCredits();
    static void OpenRemapKeys();
    // Closes the current menu and holds off the stands for an eighth of a
    // second, so the key that closed it does not open it again.
    static void CloseMenu();
    static void QuitGame();
    // 0 "PlaythroughSelect", 1 "QuitConfirm", 2 "Options", 3 "HowToPlay",
    // 4 "Credits"; anything else opens nothing. Refused while the menus'
    // repeat delay runs.
    static void OpenMenuByIndex(int index);
    static void StartCampaign();
    static void StartQuickplay();
    static void ClearQuickplaySelection();
    static void ToggleFoodFight();
    static void ToggleTowelTime();
    static void ToggleDiscoDanceoff();
    static void ToggleMakeupMayhem();
    static void ToggleRoomRental();
    static void ToggleBouquet();
    // "Data/Assets/Menus/LevelSelect/1st.png" .. "6th.png" for 0..5, else empty.
    static std::string GetOrderBadgePath(int position);

    // ---- Menu building, in the order Awake runs them ----
    static void BuildPlaythroughMenus();
    static void BuildOptionsMenu();
    static void BuildHowToPlayMenu();
    static void BuildCreditsMenu();
    static void BuildRemapKeysMenu();
    static void BuildQuitConfirmMenu();

    std::array<UIRenderer*, 6> levelMarkers = {};
    std::array<UIRenderer*, 6> optionMarkers = {};

    // Process-wide: they outlive the lobby.
    static inline std::vector<int> quickplaySelection;
    static inline std::vector<UIRenderer*> levelMarkerList;
    static inline bool hideMarkersOnce = false;

private:
    void HideMarkers();
    static void Toggle(int slot);
};
