#pragma once
#include "engine/Message.h"
#include "engine/System.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tinyxml2
{
class XMLDocument;
}

// The sixth engine service: knows the game's levels by label (from
// "Data/Levels/LevelOrder.xml") and switches between them. A request checks
// the level and schedules the switch; the switch happens in the next early
// phase, after one frame that shows the "NowLoading" picture. A level that
// fails its check is replaced by the level labelled "ErrorLevel".
class LevelManagerSystem : public System
{
public:
    // One level of the level order.
    struct LevelRecord
    {
        std::string file; // file name without folder and extension
        // The cached document of LevelsFolder + file + ".xml"; owned by the
        // document cache for the whole run.
        tinyxml2::XMLDocument* document = nullptr;
    };

    LevelManagerSystem();
    ~LevelManagerSystem() override;

    static LevelManagerSystem* Get();

    // Reads the level order and caches every level document. A missing or
    // empty level order, or one without "EntryLevel" or "ErrorLevel", is a
    // fatal error naming what is missing.
    void Initialize() override;
    // Draws the loading frame and switches when a switch is pending.
    void EarlyUpdate() override;
    std::string GetName() override;

    // Checks the level labelled label and schedules the switch; an unknown
    // label is the fatal error "Tried to load an undefined level.". A second
    // request before the switch replaces the first.
    void LoadLevel(const std::string& label);
    // Performs the scheduled switch now: every service reset, the level's
    // objects created, the per-level services set up again.
    void SwitchLevel();
    // What every level needs after the reset of a switch: the focus and
    // controller subscriptions, the pause menus and their sounds, the
    // cursor. The editor's play mode calls it after loading its own level.
    void SetUpLevelServices();
    // Every service's ResetSystem, then the views and the background.
    void ResetSystemsAndViews();

    // The file name of the current label's entry (an unknown label gets an
    // empty entry). After a failed check it still names the requested level.
    std::string GetCurrentLevelFileName();
    const std::string& GetCurrentLabel() const { return currentLabel; }
    bool IsSwitchPending() const { return switchPending; }
    const std::map<std::string, LevelRecord>& GetLevelTable() const { return levelTable; }

    // MessageType::Controller: 0 pad unplugged (printed), 1 focus lost (input
    // off, music paused), 2 focus back (input on, music resumed).
    void OnControllerMessage(Message message);
    int SubscribeControllerMessages();

    // ---- Hooks the game registers ----
    // The level manager knows nothing of the game above it: the service that
    // answers a hook registers it from its constructor and clears it from its
    // destructor. An empty hook does nothing.

    // Called when a request has scheduled a switch, before the loading
    // picture is made (the menus close every open menu).
    static void SetSwitchRequestedHook(std::function<void()> hook);
    // Called by SetUpLevelServices after the controller subscription and
    // before the cursor (the menus subscribe again and rebuild the pause
    // menus, their sounds and transitions).
    static void SetLevelSetUpHook(std::function<void()> hook);

    // The level order file, relative to the working directory.
    static constexpr const char* LevelOrderPath = "Data/Levels/LevelOrder.xml";
    static constexpr const char* LoadingPicture = "Data/Assets/Menus/Text_NowLoading.png";

private:
    void CreateLoadingPicture();

    std::map<std::string, LevelRecord> levelTable;
    std::string currentLabel;
    // Points into levelTable, whose entries never move.
    LevelRecord* currentRecord = nullptr;
    bool switchPending = false;
    // Guards the controller subscription: it lapses with this service.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};
