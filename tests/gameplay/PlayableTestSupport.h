#pragma once
// Fixture levels of the walking characters: the two lobby characters with
// their sheets, bodies, colliders, handlers and "Icon" children, and the
// zones they walk into (items, hiding places, stairs). Keys are the default
// maps: Ponta W A S D, "ActionDown" G, "ActionLeft" F, "ActionRight" H; the
// staff player the arrows and Numpad 2, 1, 3.
#include "harness/ScriptedPlay.h"

#include "gameplay/ActionPlayable.h"
#include "gameplay/Icon.h"
#include "gameplay/Item.h"
#include "gameplay/Stairs.h"
#include "graphics/SpriteRenderer.h"
#include "physics/RigidBody2D.h"
#include "scene/GameObject.h"

#include <string>
#include <utility>

namespace playable_test
{
constexpr float dt = 1.0f / 64.0f;

inline ScriptedPlay::Options Options()
{
    ScriptedPlay::Options options;
    options.frameTime = dt;
    return options;
}

// A lobby character's sprite as the editor stores it: the sheet with the six
// animations of its catalogue entry.
inline ObjectSpec::Fields CharacterSprite(const std::string& sheet)
{
    ObjectSpec::Fields fields = {{"Path", sheet}, {"UVdimension0", "8"}, {"UVdimension1", "2"},
                                 {"layer", "5"},  {"AnimationSize", "6"}};
    const struct
    {
        const char* name;
        int from[2];
        int to[2];
        int speed;
    } animations[] = {{"Idle", {0, 0}, {1, 0}, 2},  {"Walk", {2, 0}, {5, 0}, 8}, {"Run", {0, 1}, {3, 1}, 12},
                      {"Squat", {6, 0}, {7, 0}, 8}, {"Jump", {4, 1}, {5, 1}, 6}, {"Dizzy", {6, 1}, {7, 1}, 4}};
    int i = 0;
    for (const auto& animation : animations)
    {
        const std::string n = std::to_string(i++);
        fields.insert(fields.end(), {{"strName" + n, animation.name},
                                     {"AniStartX" + n, std::to_string(animation.from[0])},
                                     {"AniStartY" + n, std::to_string(animation.from[1])},
                                     {"AniEndX" + n, std::to_string(animation.to[0])},
                                     {"AniEndY" + n, std::to_string(animation.to[1])},
                                     {"AniSpeed" + n, std::to_string(animation.speed)}});
    }
    return fields;
}

// The tunables of a character; the defaults walk at up to 4 units a second.
struct Tunables
{
    float maxSpeed = 4.0f;
    float push = 20.0f;
    float turn = 1.5f;
    float brake = 0.85f;
    float lower = 0.5f;
    float jumpX = 64.0f;
    float jumpY = 16.0f;
    float squat = 0.25f;
    float knockOut = 1.0f;
};

inline std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

// A character on a level without gravity (the tests walk on a line), with
// its "Icon" child.
inline ObjectSpec Character(const std::string& name, Vector2 at, bool ponta, const Tunables& t = {},
                            bool gravity = false)
{
    ObjectSpec icon = ObjectSpec("Icon", {0.0f, 1.0f})
                          .Component("SpriteRenderer", {{"Path", "Data/Assets/Icons/Icon_Inspect.png"}})
                          .Behaviour("Icon");
    return ObjectSpec(name, at)
        .Component("SpriteRenderer",
                   CharacterSprite(ponta ? "Data/Assets/Lobby/Lobby_Ponta.png" : "Data/Assets/Lobby/Lobby_Manager.png"))
        .Component("RigidBody2D", {{"Type", "0"}, {"Mass", "1"}, {"AffecetedByGravity", gravity ? "true" : "false"}})
        .Component("Collider2D", {{"IsTrigger", "false"}})
        .Behaviour("InputHandler")
        .Behaviour("ActionPlayable", {{"IsPonta", ponta ? "true" : "false"},
                                      {"Max_Hori_Velo", Number(t.maxSpeed)},
                                      {"Base_Hori_Spd", Number(t.push)},
                                      {"Turn_Modifier", Number(t.turn)},
                                      {"Brake_Modifier", Number(t.brake)},
                                      {"LowerThreshold", Number(t.lower)},
                                      {"JumpXForce", Number(t.jumpX)},
                                      {"JumpYForce", Number(t.jumpY)},
                                      {"JumpAncpDuration", Number(t.squat)},
                                      {"KODuration", Number(t.knockOut)}})
        .Child(icon);
}

// A zone a player walks into: a trigger sized by its picture.
inline ObjectSpec Zone(const std::string& name, Vector2 at, const std::string& picture, const std::string& behaviour,
                       ObjectSpec::Fields fields = {})
{
    return ObjectSpec(name, at)
        .Component("SpriteRenderer", {{"Path", picture}})
        .Component("Collider2D", {{"IsTrigger", "true"}})
        .Behaviour(behaviour, std::move(fields));
}

inline ObjectSpec ItemAt(const std::string& name, Vector2 at)
{
    return Zone(name, at, "Data/Assets/Lobby/Item_Suitcase.png", "Item", {{"Name", name}});
}

inline ObjectSpec HidingPlaceAt(const std::string& name, Vector2 at)
{
    return Zone(name, at, "Data/Assets/Lobby/HidingPlant.png", "Hidable");
}

inline ObjectSpec StairsAt(const std::string& name, Vector2 at, unsigned network, int sequence,
                           unsigned maxNetwork = 0)
{
    return Zone(name, at, "Data/Assets/Lobby/Stairs_Lobby.png", "Stairs",
                {{"MaxNetworkID", std::to_string(maxNetwork)},
                 {"NetworkID", std::to_string(network)},
                 {"SequenceNumber", std::to_string(sequence)}})
        .Child(ObjectSpec("UpArrow", {0.0f, 1.2f}).Component("SpriteRenderer", {{"Path", "Data/Assets/Lobby/Arrow_Up.png"}}))
        .Child(ObjectSpec("DownArrow", {0.0f, -1.2f})
                   .Component("SpriteRenderer", {{"Path", "Data/Assets/Lobby/Arrow_Down.png"}}));
}

inline void WriteFixture(ScriptedPlay& play, const std::vector<ObjectSpec>& objects)
{
    play.Data().WriteLevel("PlayableFixture", objects);
    play.Data().WriteLevelOrder({{"EntryLevel", "PlayableFixture"}});
}

// ---- Looking at the scene ----

template <typename T>
T* BehaviourOf(const ScriptedPlay& play, const std::string& object)
{
    GameObject* found = play.Find(object);
    return found != nullptr ? found->GetBehaviour<T>() : nullptr;
}

inline ActionPlayable* PlayableOf(const ScriptedPlay& play, const std::string& object)
{
    return BehaviourOf<ActionPlayable>(play, object);
}

inline RigidBody2D* BodyOf(const ScriptedPlay& play, const std::string& object)
{
    GameObject* found = play.Find(object);
    return found != nullptr ? found->GetComponent<RigidBody2D>() : nullptr;
}

inline std::string AnimationOf(const ScriptedPlay& play, const std::string& object)
{
    GameObject* found = play.Find(object);
    const SpriteRenderer* sprite = found != nullptr ? found->GetComponent<SpriteRenderer>() : nullptr;
    return sprite != nullptr ? sprite->GetCurrentAnimationName() : "(none)";
}

inline Vector2 PositionOf(const ScriptedPlay& play, const std::string& object)
{
    GameObject* found = play.Find(object);
    return found != nullptr ? found->transform.GetWorldPosition() : Vector2{1e9f, 1e9f};
}

// The name of an object's parent, empty for none.
inline std::string ParentOf(const ScriptedPlay& play, const std::string& object)
{
    GameObject* found = play.Find(object);
    GameObject* parent = found != nullptr ? found->transform.GetParent() : nullptr;
    return parent != nullptr ? parent->name : "";
}

inline bool Touches(const ScriptedPlay& play, const std::string& object, const std::string& interactable)
{
    const ActionPlayable* playable = PlayableOf(play, object);
    if (playable == nullptr)
        return false;
    for (const Interactable* touched : playable->touchedInteractables)
        if (touched->owner->name == interactable)
            return true;
    return false;
}

// The x force of the pushes added this frame (the only timed forces left
// at a frame's end are the ones added after the physics read them).
inline float PushOf(const ScriptedPlay& play, const std::string& object)
{
    float sum = 0.0f;
    if (const RigidBody2D* body = BodyOf(play, object))
        for (const RigidBody2D::TimedForce& force : body->GetTimedForces())
            sum += force.force.x;
    return sum;
}
} // namespace playable_test
