// Interactables and portals on fixture levels: networks formed as a level
// loads, the places of stairs in them, the stored forms, hiding places, and
// what the playables forget when an interactable goes.
#include "PlayableTestSupport.h"

#include "engine/DebugExcept.h"
#include "gameplay/Hidable.h"
#include "gameplay/PortalNetwork.h"
#include "scene/ObjectManager.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <vector>

using namespace playable_test;

namespace
{
std::size_t Count(const std::string& text, const std::string& line)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

std::vector<std::string> MemberNames(const Stairs* stairs)
{
    std::vector<std::string> names;
    for (const Portal* member : stairs->network->members)
        names.push_back(member->owner->name);
    return names;
}

// The element names and texts a behaviour writes, in order.
std::vector<std::pair<std::string, std::string>> StoredForm(ScriptableBehaviour* behaviour)
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* entry = document.NewElement("Behavior");
    document.InsertFirstChild(entry);
    behaviour->Serialize(document, entry);
    std::vector<std::pair<std::string, std::string>> form;
    for (const tinyxml2::XMLElement* e = entry->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
        form.emplace_back(e->Name(), e->GetText() != nullptr ? e->GetText() : "");
    return form;
}

struct Place
{
    const char* stairs;
    bool canGoUp;
    bool canGoDown;
};
} // namespace

TEST(Portal, StairsFormNetworksInSequenceOrderAsTheLevelLoads)
{
    ScriptedPlay play(Options());
    WriteFixture(play, {
                           StairsAt("Fresh", {-8, 0}, 0, 0, 7), // takes the next number after the saved 7
                           StairsAt("Top", {0, 8}, 1, 2),
                           StairsAt("Bottom", {0, 0}, 1, 0),
                           StairsAt("Middle", {0, 4}, 1, 1),
                           StairsAt("Twin", {4, 0}, 1, 0), // its number is taken: it stays alone
                           StairsAt("GapLow", {8, 0}, 3, -1),
                           StairsAt("GapHigh", {8, 6}, 3, 5),
                           ItemAt("Pen", {-4, 4}),
                           HidingPlaceAt("Plant", {-4, 8}),
                           Character("Ponta", {-12, 0}, true),
                           Character("Staff", {-16, 0}, false),
                       });
    play.At(3, [](ScriptedPlay& p) {
        Stairs* bottom = BehaviourOf<Stairs>(p, "Bottom");
        EXPECT_EQ(MemberNames(bottom), (std::vector<std::string>{"Bottom", "Middle", "Top"}));
        EXPECT_EQ(BehaviourOf<Stairs>(p, "Top")->network, bottom->network);
        EXPECT_EQ(MemberNames(BehaviourOf<Stairs>(p, "Twin")), std::vector<std::string>{"Twin"});
        EXPECT_EQ(BehaviourOf<Stairs>(p, "Twin")->NetworkID, 1u);
        EXPECT_EQ(MemberNames(BehaviourOf<Stairs>(p, "GapLow")), (std::vector<std::string>{"GapLow", "GapHigh"}));
        EXPECT_EQ(BehaviourOf<Stairs>(p, "Fresh")->NetworkID, 8u);
        EXPECT_EQ(Portal::MaxNetworkID, 8u);

        const Place places[] = {{"Bottom", true, false}, {"Middle", true, true},  {"Top", false, true},
                                {"Twin", false, false},  {"Fresh", false, false}, {"GapLow", true, false},
                                {"GapHigh", false, true}};
        for (const Place& place : places)
        {
            const Stairs* stairs = BehaviourOf<Stairs>(p, place.stairs);
            EXPECT_EQ(stairs->canGoUp, place.canGoUp) << place.stairs;
            EXPECT_EQ(stairs->canGoDown, place.canGoDown) << place.stairs;
            EXPECT_EQ(stairs->owner->tag, "Portal") << place.stairs;
            EXPECT_FALSE(stairs->owner->transform.GetChildByName("UpArrow")->active) << place.stairs;
            EXPECT_FALSE(stairs->owner->transform.GetChildByName("DownArrow")->active) << place.stairs;
        }

        // Neighbours by place, whatever the numbers; a lone stairs goes nowhere.
        ActionPlayable* ponta = PlayableOf(p, "Ponta");
        BehaviourOf<Stairs>(p, "GapLow")->GoUp(ponta);
        EXPECT_EQ(PositionOf(p, "Ponta"), Vector2(8.0f, 6.0f));
        BehaviourOf<Stairs>(p, "GapHigh")->GoUp(ponta); // the top: no further
        BehaviourOf<Stairs>(p, "GapHigh")->GoDown(ponta);
        EXPECT_EQ(PositionOf(p, "Ponta"), Vector2(8.0f, 0.0f));
        BehaviourOf<Stairs>(p, "Fresh")->GoUp(ponta);
        BehaviourOf<Stairs>(p, "Fresh")->GoDown(ponta);
        EXPECT_EQ(PositionOf(p, "Ponta"), Vector2(8.0f, 0.0f));
        EXPECT_FALSE(BehaviourOf<Stairs>(p, "Bottom")->Interact(ponta)); // stairs never accept a use

        // Only Ponta hides.
        Hidable* plant = BehaviourOf<Hidable>(p, "Plant");
        EXPECT_EQ(plant->kind, Interactable::HidingPlace);
        EXPECT_FALSE(plant->Interact(PlayableOf(p, "Staff")));
        EXPECT_FALSE(PlayableOf(p, "Staff")->hidden);
        EXPECT_TRUE(plant->Interact(ponta));

        // Stored forms, in their key order.
        using Form = std::vector<std::pair<std::string, std::string>>;
        EXPECT_EQ(StoredForm(BehaviourOf<Stairs>(p, "Middle")),
                  (Form{{"MaxNetworkID", "8"}, {"NetworkID", "1"}, {"SequenceNumber", "1"}}));
        Item* pen = BehaviourOf<Item>(p, "Pen");
        EXPECT_EQ(pen->name, "Pen");
        EXPECT_EQ(StoredForm(pen), (Form{{"Name", "Pen"}}));
        const Form walker = StoredForm(ponta);
        std::vector<std::string> keys;
        for (const auto& [key, value] : walker)
            keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"IsPonta", "Max_Hori_Velo", "Base_Hori_Spd", "Turn_Modifier",
                                                  "Brake_Modifier", "LowerThreshold", "JumpXForce", "JumpYForce",
                                                  "JumpAncpDuration", "KODuration"}));
        EXPECT_EQ(walker[0].second, "true");
        EXPECT_EQ(walker[1].second, "4");

        // An item taken from another's hands is theirs no more.
        ActionPlayable* staff = PlayableOf(p, "Staff");
        EXPECT_TRUE(pen->Interact(ponta));
        EXPECT_TRUE(pen->Interact(staff));
        EXPECT_EQ(ponta->GetHeldItem(), nullptr);
        EXPECT_EQ(staff->GetHeldItem(), pen);
        EXPECT_EQ(ParentOf(p, "Pen"), "Staff");
        ponta->DropItem(); // nothing to drop
        EXPECT_EQ(ParentOf(p, "Pen"), "Staff");

        // The inspector's name box holds 12 characters.
        pen->AssignName("Housekeeping cart");
        EXPECT_EQ(pen->name, "Housekeeping");
    });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(Count(play.Output(), "PortalNetwork: Duplicate sequence number when inserting"), 1u);
    EXPECT_EQ(Count(play.Output(), "Stairs: Stairs entered Start with only one in network"), 2u); // Fresh, Twin
    EXPECT_EQ(Count(play.Output(), "Item name assigned as Housekeeping\n"), 1u);
}

TEST(Portal, AStairsWithoutANetworkTakesANumberNoLoadedPortalUses)
{
    // The saved counter is what the editor left, which is 0 (or any stale
    // value) after a portal was deleted.
    struct Case
    {
        const char* what;
        unsigned savedCounter;
        unsigned lowNetwork;
        unsigned freshNumber;
    } cases[] = {
        {"counter reset to 0", 0, 1, 2},
        {"counter behind the loaded numbers", 2, 5, 6},
        {"counter ahead of them", 9, 5, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScriptedPlay play(Options());
        WriteFixture(play, {StairsAt("A", {0, 0}, c.lowNetwork, 0, c.savedCounter),
                            StairsAt("B", {0, 4}, c.lowNetwork, 1, c.savedCounter),
                            StairsAt("C", {0, 8}, 0, 2, c.savedCounter), Character("Ponta", {0, 4}, true),
                            Character("Staff", {-16, 0}, false)});
        play.At(3, [&](ScriptedPlay& p) {
            EXPECT_EQ(BehaviourOf<Stairs>(p, "C")->NetworkID, c.freshNumber);
            EXPECT_EQ(MemberNames(BehaviourOf<Stairs>(p, "A")), (std::vector<std::string>{"A", "B"}));
            EXPECT_EQ(MemberNames(BehaviourOf<Stairs>(p, "C")), std::vector<std::string>{"C"});
            // B is the top of its flight: "Up" there leads nowhere.
            EXPECT_FALSE(BehaviourOf<Stairs>(p, "B")->canGoUp);
            BehaviourOf<Stairs>(p, "B")->GoUp(PlayableOf(p, "Ponta"));
            EXPECT_EQ(PositionOf(p, "Ponta"), Vector2(0.0f, 4.0f));
        });
        ASSERT_TRUE(play.Run());
    }
}

TEST(Portal, WhatGoesIsForgottenByThePlayablesThatTouchedItWithOrWithoutAnExit)
{
    ScriptedPlay play(Options());
    // The staff player stands above Ponta: two players overlapping as the
    // level loads are pushed apart before their layers are set.
    WriteFixture(play, {ItemAt("Cup", {0, 0}), ItemAt("Pen", {0.3f, 0.6f}), StairsAt("Lone", {0, 0}, 4, 0),
                        HidingPlaceAt("Plant", {-0.3f, 0.5f}), Character("Ponta", {0, 0}, true),
                        Character("Staff", {0, 1.4f}, false)});
    play.At(3, [](ScriptedPlay& p) {
            EXPECT_EQ(PlayableOf(p, "Ponta")->touchedInteractables.size(), 4u);
            EXPECT_EQ(PlayableOf(p, "Staff")->touchedInteractables.size(), 3u); // not the cup
            p.Tap(KeyCode::G); // the stairs refuse; Ponta takes the pen
        })
        .At(5, [](ScriptedPlay& p) {
            ASSERT_NE(PlayableOf(p, "Ponta")->GetHeldItem(), nullptr);
            EXPECT_EQ(PlayableOf(p, "Ponta")->GetHeldItem()->name, "Pen");
            // Behaviours removed from their objects: the colliders stay, so
            // the physics reports no exit.
            for (const char* name : {"Pen", "Cup"})
                if (p.Find(name)->transform.GetParent() == nullptr)
                    p.Find(name)->GetBehaviour<Item>()->RemoveFromOwner();
            BehaviourOf<Stairs>(p, "Lone")->RemoveFromOwner();
        })
        .At(7, [](ScriptedPlay& p) {
            EXPECT_EQ(PlayableOf(p, "Ponta")->touchedPortal, nullptr);
            EXPECT_EQ(PlayableOf(p, "Staff")->touchedPortal, nullptr);
            EXPECT_EQ(Portal::MaxNetworkID, 0u); // the level's portals start afresh
            // The held item's object destroyed elsewhere.
            ObjectManager::Get()->Destroy(PlayableOf(p, "Ponta")->GetHeldItem()->owner);
        })
        .At(9, [](ScriptedPlay& p) {
            for (const char* name : {"Ponta", "Staff"})
            {
                ActionPlayable* playable = PlayableOf(p, name);
                ASSERT_EQ(playable->touchedInteractables.size(), 1u) << name;
                EXPECT_EQ(playable->touchedInteractables[0]->owner->name, "Plant") << name;
                EXPECT_EQ(playable->GetHeldItem(), nullptr) << name;
            }
            // Nothing of what went is reached: use, drop, stairs, hiding.
            p.Tap(KeyCode::G);
            p.Tap(KeyCode::H);
            p.Tap(KeyCode::W);
            p.Tap(KeyCode::F);
        })
        .At(11, [](ScriptedPlay& p) { EXPECT_TRUE(PlayableOf(p, "Ponta")->hidden); });
    ASSERT_TRUE(play.Run());
}

TEST(PortalNetwork, ANetworkDestroyedWithMembersIsFatal)
{
    auto* network = new PortalNetwork;
    network->members.push_back(nullptr);
    try
    {
        delete network;
        ADD_FAILURE() << "no error";
    }
    catch (const DebugExcept& error)
    {
        EXPECT_EQ(std::string(error.what()).rfind("Error: PortalNetwork: Network deleted with non-empty array", 0), 0u);
    }
}
