#pragma once
// What the games' scripted plays read and set up alike: the shipped level
// played at once, the elevator scene asked for, the level in play, objects
// and their behaviours by name, texts, the rating, the sounds played. Each
// game's own probes and bots build on these in its own test folder.
//
//     ScriptedPlay play(PlayProbes::At64(5200));
//     PlayProbes::PlayShippedLevel(play, "FoodFight");
//     PlayProbes::StopAtTheElevator(play);
//     ASSERT_TRUE(play.Run());
//     EXPECT_GT(PlayProbes::ElevatorRequest(play), 0);
#include "harness/ScriptedPlay.h"

#include "engine/Vector2.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <string>
#include <vector>

namespace PlayProbes
{
// A run at the fixed frame time of 1/64 s, where times meet frames exactly.
ScriptedPlay::Options At64(int maxFrames);

// The files the shipped level order (Data/Levels/LevelOrder.xml of the
// working directory) gives a label, in order.
std::vector<std::string> FilesOfLabel(const std::string& label);

// The run starts in the shipped level levelFile, and its curtain asks for the
// shipped elevator scene.
void PlayShippedLevel(ScriptedPlay& play, const std::string& levelFile);
// Ends the run once the elevator scene is asked for; the run fails without.
void StopAtTheElevator(ScriptedPlay& play);
// The first frame whose record asks for the elevator scene; -1 for none.
int ElevatorRequest(const ScriptedPlay& play);

// A playthrough of that one game (a MiniGameId), whose comic comicFile is
// loaded at frame 5, past the start-up.
ScriptedPlay& PlayComicOf(ScriptedPlay& play, int game, const std::string& comicFile);

// The games' debug keys: Left Ctrl down at frame, key tapped the frame after,
// and a frame later whileHeld (when given) with Ctrl still down, then Ctrl up.
ScriptedPlay& CtrlKeyAt(ScriptedPlay& play, int frame, KeyCode key, ScriptedPlay::Action whileHeld = nullptr);

// The level file in play is file, and no other level is asked for.
ScriptedPlay::Condition InLevel(const std::string& file);
// The same for a level label of the level order.
ScriptedPlay::Condition InLabel(const std::string& label);
// The elevator scene waits for its choice: the next game or the main menu.
bool ElevatorChoosing(ScriptedPlay& play);
// Adds the label of the level in play to labels at each frame's end where it
// changed.
void WatchLabels(ScriptedPlay& play, std::vector<std::string>& labels);

// The behaviour T of the object of that name; null without either.
template <typename T>
T* BehaviourOf(const ScriptedPlay& play, const std::string& objectName)
{
    GameObject* object = play.Find(objectName);
    return object != nullptr ? object->GetBehaviour<T>() : nullptr;
}

// Every live T of the level in play.
template <typename T>
std::vector<T*> All()
{
    ObjectManager* objects = ObjectManager::Get();
    return objects != nullptr ? objects->FindObjectsOfType<T>() : std::vector<T*>{};
}

inline Vector2 At(const GameObject* object) { return object->transform.GetWorldPosition(); }

// The text of the named object's TextRenderer; empty without one.
std::string TextOf(const ScriptedPlay& play, const std::string& objectName);
// The rating the level's "RatingBar" shows; -1 without its bar.
int Rating(const ScriptedPlay& play);

// How often an effect played the clip so far.
int TimesPlayed(const ScriptedPlay& play, const std::string& clip);
bool Played(const ScriptedPlay& play, const std::string& clip);
// The audio service was called so (e.g. "SetBGM", "BGM_TowelTime.wav").
bool Called(const ScriptedPlay& play, const std::string& call, const std::string& clip);
// The frame of the first such audio call; -1 for none.
int FirstCall(const ScriptedPlay& play, const std::string& call, const std::string& clip);
} // namespace PlayProbes
