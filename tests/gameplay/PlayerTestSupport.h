#pragma once
// Player objects for scripted runs: a test script beside an InputHandler that
// gives the handler a profile and says what fired, and a test playable that
// registers with its player record. What they say is noted per frame by the
// harness, so a test reads "frame 5: Player Up" from the run's records.
#include "harness/ScriptedPlay.h"

#include "engine/Messaging.h"
#include "gameplay/InputHandler.h"
#include "gameplay/Playable.h"
#include "gameplay/PlayerProfile.h"
#include "platform/InputProfile.h"
#include "platform/InputSystem.h"
#include "scene/GameObject.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace player_test
{
// Lines said during the current frame.
inline std::vector<std::string> said;
inline void Say(const std::string& line) { said.push_back(line); }

// Run by the script of the object whose "scenario" field names it, from its
// Update (after the handler's) or from inside its Up callback.
using Scenario = std::function<void(class PlayerScript& script, int frame)>;
inline std::map<std::string, Scenario> scenarios;
inline std::map<std::string, Scenario> upCallbackScenarios;

// The script on a player object. Stored keys: "profile" (the player record
// whose input profile the handler gets; -1 gives it none), "allPressed",
// "broadcast", "pad" (claim a free pad for the profile), "scenario".
class PlayerScript : public ScriptableBehaviour
{
public:
    explicit PlayerScript(GameObject* owner) : ScriptableBehaviour(owner, "TestPlayerScript") {}

    void Deserialize(tinyxml2::XMLElement* element) override
    {
        ReadXmlInt(element, "profile", profile);
        ReadXmlBool(element, "allPressed", allPressed);
        ReadXmlBool(element, "broadcast", broadcast);
        ReadXmlBool(element, "pad", pad);
        ReadXmlText(element, "scenario", scenario);
    }

    void Awake() override
    {
        handler = owner->GetBehaviour<InputHandler>();
        if (profile >= 0)
            handler->inputProfile = GetPlayerProfile(profile)->GetInputProfile();
        if (allPressed)
            handler->dispatchMode = &InputHandler::DispatchAllPressed;
        handler->broadcastInput = broadcast;
        BindAll();
    }

    void Update() override
    {
        ++updates;
        InputProfile* input = handler->inputProfile;
        if (pad && input != nullptr && !input->IsGamepad() && InputSystem::CountFreeGamepads() > 0)
        {
            input->ToggleDevice();
            Say(owner->name + " claimed a pad");
        }
        const auto found = scenarios.find(scenario);
        if (found != scenarios.end())
            found->second(*this, updates);
    }

    void BindAll()
    {
        handler->AddCallback(0, &PlayerScript::On<0>, this);
        handler->AddCallback(1, &PlayerScript::On<1>, this);
        handler->AddCallback(2, &PlayerScript::On<2>, this);
        handler->AddCallback(3, &PlayerScript::On<3>, this);
        handler->AddCallback(4, &PlayerScript::On<4>, this);
        handler->AddCallback(5, &PlayerScript::On<5>, this);
        handler->AddCallback(6, &PlayerScript::On<6>, this);
        handler->AddCallback(7, &PlayerScript::On<7>, this);
    }

    template <int Action>
    void On()
    {
        Say(owner->name + " " + GetActionControlName(Action));
        if (Action == 0)
        {
            const auto found = upCallbackScenarios.find(scenario);
            if (found != upCallbackScenarios.end())
                found->second(*this, updates + 1);
        }
    }
    // A per-object subscriber to the handler's broadcast.
    void Listen() { Subscribe<PlayerScript>(MessageType::Input, owner, &PlayerScript::Heard); }
    void Heard(Message message)
    {
        Say(owner->name + " heard " + std::to_string(ReadPayload<std::uint8_t>(message)));
    }
    // Second bindings, to tell a replacement from the original.
    void Second() { Say(owner->name + " second"); }
    void Third() { Say(owner->name + " third"); }

    InputHandler* handler = nullptr;
    int profile = 0;
    bool allPressed = false;
    bool broadcast = false;
    bool pad = false;
    std::string scenario;
    int updates = 0;
};

// A playable that registers with the record its IsPonta flag chooses, as
// every playable subclass does in its Awake. "register" false skips it.
class TestPlayable : public Playable
{
public:
    explicit TestPlayable(GameObject* owner) : Playable(owner, "TestPlayable") {}
    void Deserialize(tinyxml2::XMLElement* element) override
    {
        Playable::Deserialize(element);
        ReadXmlBool(element, "register", registers);
    }
    void Awake() override
    {
        if (registers)
            GetPlayerProfile(PlayerIndex())->RegisterPlayer(this);
    }
    bool registers = true;
};

// Sends Logic {1, 1} when F5 is pressed and {1, 0} on F6, the way a menu
// opening and the last one closing do. Put it before the players in a level
// so the message arrives before their handlers run in that frame.
class LogicSender : public ScriptableBehaviour
{
public:
    explicit LogicSender(GameObject* owner) : ScriptableBehaviour(owner, "TestLogicSender") {}
    void Update() override
    {
        for (const auto& [key, value] : {std::pair{KeyCode::F5, 1}, std::pair{KeyCode::F6, 0}})
            if (Input::IsKeyTriggered(key))
            {
                Message message;
                message.type = MessageType::Logic;
                message.payload = MakePayload(LogicPayload{1, value});
                Messaging::Send(message);
            }
    }
};

inline void RegisterBehaviours()
{
    RegisterTestBehaviour<PlayerScript>("TestPlayerScript");
    RegisterTestBehaviour<TestPlayable>("TestPlayable");
    RegisterTestBehaviour<LogicSender>("TestLogicSender");
}

// A player object: the handler first, then its script.
inline ObjectSpec Player(const std::string& name, ObjectSpec::Fields scriptFields = {})
{
    return ObjectSpec(name).Behaviour("InputHandler").Behaviour("TestPlayerScript", std::move(scriptFields));
}

// A run on a fixture level of the given objects, noting what was said.
inline void PlayOn(ScriptedPlay& play, const std::vector<ObjectSpec>& objects)
{
    RegisterBehaviours();
    said.clear();
    play.Data().WriteLevel("PlayerFixture", objects);
    play.Data().WriteLevelOrder({{"EntryLevel", "PlayerFixture"}});
    play.AtFrameEnd([](ScriptedPlay& p) {
        for (const std::string& line : said)
            p.Note(line);
        said.clear();
    });
}

// The frames in which a line was said.
inline std::vector<int> FramesOf(const ScriptedPlay& play, const std::string& line)
{
    std::vector<int> frames;
    for (const ScriptedPlay::FrameRecord& record : play.Records())
        if (std::find(record.notes.begin(), record.notes.end(), line) != record.notes.end())
            frames.push_back(record.frame);
    return frames;
}

// The lines said in one frame, in order.
inline std::vector<std::string> SaidIn(const ScriptedPlay& play, int frame)
{
    const ScriptedPlay::FrameRecord* record = play.RecordOf(frame);
    return record != nullptr ? record->notes : std::vector<std::string>{};
}
} // namespace player_test
