// What the room-rental game and its comic take from their levels without
// checking, checked on the shipped files as the program loads them: the
// grid, the doors, the guests, the luggage, the countdown, the floors, the
// stairs, both players with playable values, the star prefab and the
// catalogue's pictures with their "Idle" animations.
#include "harness/LevelChecks.h"
#include "harness/ScriptedPlay.h"

#include "audio/AudioEmitter.h"
#include "gameplay/Icon.h"
#include "graphics/SpriteRenderer.h"
#include "gameplay/PortalNetwork.h"
#include "gameplay/ScoreStar.h"
#include "gameplay/Stairs.h"
#include "gameplay/WaypointEntity.h"
#include "gameplay/WaypointNode.h"
#include "gameplay/WaypointSystem.h"
#include "minigames/DuveZiradi/RentalDoor.h"
#include "minigames/DuveZiradi/RentalGuest.h"
#include "minigames/DuveZiradi/RentalLuggage.h"
#include "minigames/DuveZiradi/RentalPlayable.h"
#include "minigames/DuveZiradi/RentalTutorial.h"
#include "minigames/DuveZiradi/RentalUI.h"
#include "minigames/DuveZiradi/RoomRental.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The values are static members of RentalPlayable, one set shared by both players, so this reads
// what the loaded level has left in them. Call it while a level runs, as the checks inside
// OnceStarted do.
std::array<float, 8> TunablesNow()
{
    return {RentalPlayable::MaxHoriSpd,    RentalPlayable::BaseHoriSpd, RentalPlayable::TurnModifier,
            RentalPlayable::BrakeModifier, RentalPlayable::LowerThreshold, RentalPlayable::JumpXForce,
            RentalPlayable::JumpYForce,    RentalPlayable::JumpAnticipation};
}

// The eight values each player of a level file stores, by player name.
std::map<std::string, std::vector<std::string>> StoredTunables(const std::string& path)
{
    // The file is searched as plain text, so the stored values are seen before the program loads
    // them into the shared statics. A file that cannot be opened gives an empty string and an
    // empty map, which the caller's size check reports.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const std::string level = text.str();
    std::map<std::string, std::vector<std::string>> found;
    // Each match is one player's component, and the searches below start from it, so they find the
    // first tag after that name. Going on from at + 1 keeps the same match from being found again.
    for (std::size_t at = level.find("<Name>RentalPlayable</Name>"); at != std::string::npos;
         at = level.find("<Name>RentalPlayable</Name>", at + 1))
    {
        // The tag "<IsPonta>" is 9 characters long, so ponta + 9 is the first character of its
        // value.
        const std::size_t ponta = level.find("<IsPonta>", at);
        const bool isPonta = level.compare(ponta + 9, 4, "true") == 0;
        std::vector<std::string> values;
        // The order of the keys matters, since the callers compare the lists position by position.
        for (const char* key : {"MaxHoriSpd", "BaseHoriSpd", "TurnModifier", "BrakeModifier", "LowerThreshold",
                                "JumpXForce", "JumpYForce", "JumpAnticipation"})
        {
            // The value runs from the end of the opening tag to the next '<':
            // "<JumpXForce>5</JumpXForce>" gives "5". It stays text, so "5" and "5.0" would count
            // as different.
            const std::string open = std::string("<") + key + ">";
            const std::size_t start = level.find(open, at) + open.size();
            values.push_back(level.substr(start, level.find('<', start) - start));
        }
        // There are only two possible keys, so a map of size 2 proves that both players were
        // found.
        found[isPonta ? "Ponta" : "Staff"] = values;
    }
    return found;
}

// Checks that a picture's own catalogue entry names an "Idle" animation. The quotes in the search
// make it match the whole attribute value, not a longer file name that contains it. A missing
// picture ends only this call, so the caller still checks the rest.
void ExpectCatalogued(const std::string& image)
{
    std::ifstream file("Data/Assets/Animator.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string catalogue = text.str();
    const std::size_t at = catalogue.find("=\"" + image + "\"");
    ASSERT_NE(at, std::string::npos) << image << " is in the catalogue";
    // The next "<TextureData" bounds the entry, so an "Idle" belonging to a later picture does not
    // count. For the last entry next is npos, the largest value, and an "Idle" found after the
    // picture passes.
    const std::size_t next = catalogue.find("<TextureData", at);
    const std::size_t idle = catalogue.find("FrameName0=\"Idle\"", at);
    EXPECT_TRUE(idle != std::string::npos && idle < next) << image << " has an \"Idle\" animation";
}

// Loads a shipped level and looks at it once it has woken and started.
void OnceStarted(const char* file, const std::function<void(ScriptedPlay&)>& look)
{
    // The level order maps the start label to the wanted file, so the program opens straight into
    // it. The callback holds look by reference, which is sound because Run finishes before this
    // function returns.
    ScriptedPlay play;
    play.Data().WriteLevelOrder({{"EntryLevel", file}});
    play.At(3, [&look](ScriptedPlay& p) {
        // A failed ASSERT inside look returns from look alone, so Stop is still reached and the
        // run ends.
        look(p);
        p.Stop();
    });
    ASSERT_TRUE(play.Run());
}
} // namespace

TEST(RoomRentalContent, TheLevelsPassThePhysicsChecks)
{
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // problems found.
    EXPECT_EQ(CheckLevelPhysics("Data/Levels/RoomRental.xml"), std::vector<std::string>{});
    EXPECT_EQ(CheckLevelPhysics("Data/Levels/Comic_RR.xml"), std::vector<std::string>{});
}

TEST(RoomRentalContent, TheHotelHoldsEverythingTheGameTakesUnchecked)
{
    OnceStarted("RoomRental", [](ScriptedPlay& p) {
        // Pointers that later lines follow are mostly checked with ASSERT, which leaves the
        // lambda; those only tested for presence use EXPECT, so one run can report several.
        GameObject* root = p.Find("RoomRental");
        ASSERT_NE(root, nullptr);
        RoomRental* game = root->GetBehaviour<RoomRental>();
        ASSERT_NE(game, nullptr);
        EXPECT_NE(root->GetComponent<AudioEmitter>(), nullptr);
        EXPECT_EQ(game->NumOfRounds, 2) << "three rounds, one counted down at the start";
        ASSERT_NE(game->waypointSystem, nullptr);
        GameObject* grid = game->waypointSystem->owner;
        // A grid at the origin with scale 1 adds no offset or scaling to what is placed under it.
        EXPECT_EQ(grid->transform.GetParent(), root);
        EXPECT_EQ(grid->transform.GetWorldPosition().x, 0.0f);
        EXPECT_EQ(grid->transform.GetWorldPosition().y, 0.0f);
        EXPECT_EQ(grid->transform.GetWorldScale().x, 1.0f);
        EXPECT_EQ(grid->transform.GetWorldScale().y, 1.0f);
        for (int i = 0; i < 15; ++i)
            ASSERT_NE(game->waypointSystem->nodes[static_cast<std::size_t>(i)], nullptr) << "node " << i;
        // Height of a node in the world, usable only after the loop above has shown that the nodes
        // exist.
        auto nodeY = [game](int i) {
            return game->waypointSystem->nodes[static_cast<std::size_t>(i)]->owner->transform.GetWorldPosition().y;
        };
        // The 15 nodes form three rows of five, so this compares node 5 with node 0, then node 10
        // with node 5. Each row must lie higher than the one before by more than the threshold.
        for (int row = 0; row < 2; ++row)
            EXPECT_GT(nodeY((row + 1) * 5) - nodeY(row * 5), game->waypointSystem->Y_Threshold) << row;
        for (int d = 0; d < RoomRental::DoorCount; ++d)
        {
            RentalDoor* door = game->doors[static_cast<std::size_t>(d)];
            ASSERT_NE(door, nullptr) << "door " << d;
            // A door and its waypoint node must be components of the same object, so that reaching
            // the node is reaching the door.
            EXPECT_EQ(door->owner, game->waypointSystem->nodes[static_cast<std::size_t>(RoomRental::NodeOfDoor(d))]->owner);
            ASSERT_NE(door->icon, nullptr) << d;
            EXPECT_NE(door->sprite, nullptr) << d;
            EXPECT_TRUE(door->owner->GetComponent<Collider2D>()->IsTrigger) << d;
        }
        for (int t = 0; t < 3; ++t)
        {
            // The guest's type is the index into both arrays, so guest t and luggage t belong
            // together.
            RentalGuest* guest = game->guests[static_cast<std::size_t>(t)];
            ASSERT_NE(guest, nullptr) << t;
            EXPECT_NE(guest->entity, nullptr);
            EXPECT_NE(guest->owner->GetComponent<AudioEmitter>(), nullptr);
            EXPECT_EQ(guest->entity->system, game->waypointSystem);
            RentalLuggage* luggage = game->luggage[static_cast<std::size_t>(t)];
            ASSERT_NE(luggage, nullptr) << t;
            ASSERT_NE(luggage->body, nullptr);
            // The luggage has to fall and land by itself; the play test listens for its thud on
            // the lobby's floor.
            EXPECT_EQ(luggage->body->Type, RigidBody2D::DYNAMIC);
            EXPECT_TRUE(luggage->body->AffectedByGravity);
            EXPECT_NE(luggage->audio, nullptr);
            EXPECT_NE(luggage->particles, nullptr);
            EXPECT_EQ(luggage->owner->GetComponent<Collider2D>()->GetLayer(), "Object");
        }
        ASSERT_NE(game->ui, nullptr);
        EXPECT_NE(game->ui->bigText, nullptr);
        EXPECT_NE(game->ui->countdownSprite, nullptr);
        for (const char* name : {"Floor0", "Floor1", "Floor2"})
        {
            GameObject* floor = root->transform.GetChildByName(name);
            ASSERT_NE(floor, nullptr) << name;
            EXPECT_EQ(floor->tag, "Floor");
            // A trigger would not hold up players or luggage, so the floors must be solid.
            EXPECT_FALSE(floor->GetComponent<Collider2D>()->IsTrigger) << name;
        }
        for (std::size_t i = 0; i < 2; ++i)
        {
            RentalPlayable* player = game->players[i];
            ASSERT_NE(player, nullptr) << i;
            // Slot 0 is Ponta and slot 1 the staff.
            EXPECT_EQ(player->IsPonta, i == 0);
            EXPECT_NE(player->icon, nullptr);
            EXPECT_NE(player->footsteps, nullptr);
            EXPECT_NE(player->walkPuffs, nullptr);
            EXPECT_NE(player->owner->GetComponent<AudioEmitter>(), nullptr);
            EXPECT_NE(player->inputHandler, nullptr);
            for (const char* animation : {"Idle", "Walk", "Run", "Squat", "Jump", "Dizzy"})
                EXPECT_NE(player->sprite->sprite.FindAnimation(animation), nullptr) << animation;
        }
        for (float value : TunablesNow())
            EXPECT_GT(value, 0.0f) << "at 0 nobody moves or tackles";
        // Stairs: each network numbered from 0 without gaps, one flight a floor.
        std::map<unsigned, std::set<int>> networks;
        // Gathers the sequence numbers of each network; with three floors, a complete network
        // holds 0, 1 and 2.
        for (Stairs* stairs : ObjectManager::Get()->FindObjectsOfType<Stairs>())
            networks[stairs->NetworkID].insert(stairs->SequenceNumber);
        EXPECT_EQ(networks.size(), 2u);
        for (const auto& [id, numbers] : networks)
            EXPECT_EQ(numbers, (std::set<int>{0, 1, 2})) << "network " << id;
    });
}

TEST(RoomRentalContent, TheComicHoldsTheTutorialsParts)
{
    OnceStarted("Comic_RR", [](ScriptedPlay& p) {
        RentalTutorial* tutorial = RentalTutorial::current;
        ASSERT_NE(tutorial, nullptr);
        // The tutorial has to sit on the comic's own root object.
        EXPECT_EQ(tutorial->owner, p.Find("Comic"));
        ASSERT_NE(tutorial->game, nullptr);
        EXPECT_EQ(tutorial->game->transform.GetWorldPosition().x, 0.0f);
        EXPECT_EQ(tutorial->game->transform.GetWorldPosition().y, 0.0f);
        EXPECT_NE(tutorial->lobbySpot, nullptr);
        EXPECT_NE(tutorial->helpText, nullptr);
        EXPECT_NE(tutorial->background, nullptr);
        ASSERT_NE(tutorial->guestDoor, nullptr);
        ASSERT_NE(tutorial->shadyDoor, nullptr);
        EXPECT_NE(tutorial->guestDoor->icon, nullptr);
        EXPECT_NE(tutorial->shadyDoor->icon, nullptr);
        EXPECT_NE(tutorial->ponta, nullptr);
        EXPECT_NE(tutorial->staff, nullptr);
        ASSERT_NE(tutorial->luggage, nullptr);
        // Types run from 0 to 2, as in the hotel's arrays, and the comic uses the last.
        EXPECT_EQ(tutorial->luggage->type, 2);
        for (const char* name : {"InstructionSet1", "InstructionSet2", "InstructionSet3"})
            EXPECT_NE(tutorial->game->transform.GetChildByName(name), nullptr) << name;
        for (const char* name : {"Floor0", "Floor1"})
            EXPECT_EQ(tutorial->game->transform.GetChildByName(name)->tag, "Floor") << name;
        // Checked again here because the comic's file stores its own copy of these values.
        for (float value : TunablesNow())
            EXPECT_GT(value, 0.0f);
    });
}

// The class holds a single set of these values, while the two files store four copies, one per
// player. The copies must agree, or the set in force would depend on which was loaded.
TEST(RoomRentalContent, EveryPlayerOfTheGameStoresTheSamePlayableValues)
{
    const auto level = StoredTunables("Data/Levels/RoomRental.xml");
    const auto comic = StoredTunables("Data/Levels/Comic_RR.xml");
    ASSERT_EQ(level.size(), 2u);
    ASSERT_EQ(comic.size(), 2u);
    // One copy serves as the reference, so three comparisons cover all four.
    const std::vector<std::string> values = level.at("Ponta");
    EXPECT_EQ(level.at("Staff"), values);
    EXPECT_EQ(comic.at("Ponta"), values);
    EXPECT_EQ(comic.at("Staff"), values);
}

TEST(RoomRentalContent, ThePicturesTheDoorsAndPromptsShowHaveAnIdleAnimation)
{
    // The names are matched letter for letter, including the odd capitals in "RR_Sign_MAn.png".
    for (const char* image : {"RR_Sign_MAn.png", "RR_Sign_Girl.png", "RR_Sign_Uncle.png", "HeadIcon_Man.png",
                              "HeadIcon_Girl.png", "HeadIcon_Uncle.png", "Icon_Inspect.png"})
        ExpectCatalogued(image);
    // The stars' bloom divides by its retract time.
    std::ifstream prefab("Data/Prefabs/ScoreStar.xml");
    std::stringstream text;
    text << prefab.rdbuf();
    const std::string star = text.str();
    const std::size_t at = star.find("<BloomRetractTime>");
    ASSERT_NE(at, std::string::npos);
    // The tag is 18 characters long, so the number starts at at + 18; stof reads it and stops at
    // the closing tag's '<'.
    EXPECT_GT(std::stof(star.substr(at + 18)), 0.0f);
}
