// Player records in the running program: registration by the playables of a
// level, what their handlers get, and the level switch that lets the next
// level register afresh.
#include "PlayerTestSupport.h"

#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"

#include <gtest/gtest.h>

using namespace player_test;

namespace
{
// The handler is added before the playable. With registers false the playable still loads but its
// Awake leaves the player record alone, which makes a twin that shares the flag without claiming
// the record.
ObjectSpec PlayableObject(const std::string& name, bool ponta, bool registers = true)
{
    return ObjectSpec(name).Behaviour("InputHandler").Behaviour(
        "TestPlayable", {{"IsPonta", ponta ? "true" : "false"}, {"register", registers ? "true" : "false"}});
}

// Keeps a copy of the name instead of a pointer, so a snapshot taken in one level can still be
// compared after the run, whatever became of the object.
struct Holder
{
    std::string name;     // the registered playable's object, empty for none
    bool profileHandedOn; // its handler reads the record's input profile
    bool operator==(const Holder&) const = default;
};

// The index must be 0 or 1, as the record is read without a null check. A record with no player
// gives {"", false}.
Holder HolderOf(int index)
{
    const PlayerProfile* record = GetPlayerProfile(index);
    if (record->player == nullptr)
        return {"", false};
    const InputHandler* handler = record->player->inputHandler;
    // The last test matters: a handler and a record that both lack a profile would compare equal
    // and wrongly count as handed on.
    return {record->player->owner->name,
            handler != nullptr && handler->inputProfile == record->GetInputProfile() && handler->inputProfile != nullptr};
}
} // namespace

TEST(PlayerProfile, EachLevelRegistersItsPlayersAfreshAndAnUnregisteredTwinLeavesTheRecordAlone)
{
    RegisterBehaviours();
    ScriptedPlay play;
    play.Data().WriteLevel("PlayersA", {PlayableObject("Ponta A", true), PlayableObject("Staff A", false),
                                        PlayableObject("Demo Ponta", true, false)});
    play.Data().WriteLevel("PlayersB", {PlayableObject("Ponta B", true)});
    play.Data().WriteLevelOrder({{"EntryLevel", "PlayersA"}, {"Next", "PlayersB"}});
    std::vector<Holder> seen;
    play.At(2, [&](ScriptedPlay&) {
            seen.push_back(HolderOf(0));
            seen.push_back(HolderOf(1));
            ObjectManager::Get()->Destroy(ObjectManager::Get()->FindObject("Demo Ponta"));
        })
        .At(3, [&](ScriptedPlay&) {
            // Read before the level request, so this entry shows the record after the twin's
            // destruction and not after the switch.
            seen.push_back(HolderOf(0));
            LevelManagerSystem::Get()->LoadLevel("Next");
        })
        .When([](ScriptedPlay& p) { return p.LevelFile() == "PlayersB"; },
              [](ScriptedPlay&) {}, "the next level")
        .After(2, [&](ScriptedPlay&) {
            seen.push_back(HolderOf(0));
            // Staff A held this record in the first level and PlayersB has no playable for it, so
            // an empty holder shows that the switch cleared it.
            seen.push_back(HolderOf(1));
        });
    ASSERT_TRUE(play.Run());
    const std::vector<Holder> expected = {
        {"Ponta A", true}, {"Staff A", true}, // registered in their Awake
        {"Ponta A", true},                    // the twin's destruction took nothing away
        {"Ponta B", true}, {"", false},       // the next level: only player 1 registered
    };
    EXPECT_EQ(seen, expected);
}

TEST(PlayerProfile, ASecondPlayableForOnePlayerStopsTheProgram)
{
    RegisterBehaviours();
    ScriptedPlay::Options options;
    options.expectCriticalError = true;
    ScriptedPlay play(options);
    // Both flags are false, so both playables choose record 1 and the second Awake finds it taken.
    play.Data().WriteLevel("Twins", {PlayableObject("First", false), PlayableObject("Second", false)});
    play.Data().WriteLevelOrder({{"EntryLevel", "Twins"}});
    // An empty step that gives the script something to reach at frame 5; the run ending at frame 1
    // then shows that the error cut it short.
    play.At(5, [](ScriptedPlay&) {});
    play.Run();
    ASSERT_EQ(play.CriticalErrors().size(), 1u);
    // rfind from position 0 yields 0 just when the message starts with this text, so whatever
    // follows it is not compared.
    EXPECT_EQ(play.CriticalErrors()[0].rfind(
                  "Error: PlayerProfile: Player object assigned to profile that's already been assigned to.", 0),
              0u);
    EXPECT_EQ(play.Frame(), 1);
}
