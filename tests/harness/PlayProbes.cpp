/*
 * Small helpers that scripted plays share. Some queue steps on a ScriptedPlay before it runs, some
 * serve as conditions for its When steps, and the rest read the live level, the audio log or the
 * frame records. Those that look up objects need a level in play and so belong in actions and
 * conditions, while those that read records or audio calls also work after Run.
 */
#include "harness/PlayProbes.h"

#include "gameplay/Playthrough.h"
#include "gameplay/RatingBar.h"
#include "graphics/TextRenderer.h"
#include "scene/LevelManagerSystem.h"
#include "screens/LevelTransition.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>

namespace PlayProbes
{
namespace
{
// The shipped elevator scene's label, and its file.
const char* const ElevatorLabel = "TransitionLevelv2";
// The scene goes by its label in requests for a level and by its file once it is in play, so the
// probes need both names.
const char* const ElevatorFile = "TransitionLevel";
} // namespace

ScriptedPlay::Options At64(int maxFrames)
{
    ScriptedPlay::Options options;
    options.frameTime = 1.0f / 64.0f;
    options.maxFrames = maxFrames;
    return options;
}

std::vector<std::string> FilesOfLabel(const std::string& label)
{
    tinyxml2::XMLDocument order;
    std::vector<std::string> files;
    if (order.LoadFile("Data/Levels/LevelOrder.xml") != tinyxml2::XML_SUCCESS || order.RootElement() == nullptr)
    {
        // Marks the test as failed but lets it go on, so the caller gets an empty list.
        ADD_FAILURE() << "Data/Levels/LevelOrder.xml cannot be read";
        return files;
    }
    for (const tinyxml2::XMLElement* level = order.RootElement()->FirstChildElement("Level"); level != nullptr;
         level = level->NextSiblingElement("Level"))
    {
        const char* name = level->Attribute("label");
        const char* file = level->Attribute("filename");
        // A label may occur several times, each adding its file; entries that lack either
        // attribute are skipped.
        if (name != nullptr && file != nullptr && label == name)
            files.emplace_back(file);
    }
    return files;
}

void PlayShippedLevel(ScriptedPlay& play, const std::string& levelFile)
{
    // To be called before Run, which starts the program in this data folder.
    play.Data().WriteLevelOrder({{"EntryLevel", levelFile}, {ElevatorLabel, ElevatorFile}});
}

void StopAtTheElevator(ScriptedPlay& play)
{
    // Fires on the request, not on arrival, so the scene itself need not load. If the request
    // never comes the step stays waiting, and Run returns false.
    play.When([](ScriptedPlay& p) { return p.PendingLevel() == ElevatorLabel; }, [](ScriptedPlay& p) { p.Stop(); },
              "the elevator scene asked for");
}

int ElevatorRequest(const ScriptedPlay& play)
{
    for (const ScriptedPlay::FrameRecord& record : play.Records())
        if (record.pendingLevel == ElevatorLabel)
            return record.frame;
    return -1;
}

ScriptedPlay& PlayComicOf(ScriptedPlay& play, int game, const std::string& comicFile)
{
    // The arguments are captured by value, as the action runs only during the play. An After
    // chained to the result counts from the frame this step ran in.
    return play.At(5, [game, comicFile](ScriptedPlay&) {
        SetLevelOrder(game, 6, 6, 6, 6, 6);
        LevelManagerSystem::Get()->LoadLevel(comicFile);
    });
}

ScriptedPlay& CtrlKeyAt(ScriptedPlay& play, int frame, KeyCode key, ScriptedPlay::Action whileHeld)
{
    // For frame 100, Ctrl goes down in 100 and the key in 101. In 102 the key's release from Tap
    // is sent first, then whileHeld runs, then Ctrl goes up.
    return play.At(frame, [](ScriptedPlay& p) { p.KeyDown(KeyCode::LeftControl); })
        .After(1, [key](ScriptedPlay& p) { p.Tap(key); })
        .After(1, [whileHeld](ScriptedPlay& p) {
            if (whileHeld)
                whileHeld(p);
            p.KeyUp(KeyCode::LeftControl);
        });
}

ScriptedPlay::Condition InLevel(const std::string& file)
{
    // LevelFile keeps naming the old level until a switch has happened; the test for an empty
    // pending label excludes a level that is about to be left.
    return [file](ScriptedPlay& p) { return p.LevelFile() == file && p.PendingLevel().empty(); };
}

ScriptedPlay::Condition InLabel(const std::string& label)
{
    return [label](ScriptedPlay& p) { return p.LevelLabel() == label && p.PendingLevel().empty(); };
}

bool ElevatorChoosing(ScriptedPlay& play)
{
    // The object is looked up only once the elevator's file is in play.
    LevelTransition* scene =
        play.LevelFile() == ElevatorFile ? BehaviourOf<LevelTransition>(play, "Elevator Scene") : nullptr;
    return scene != nullptr && scene->phase == LevelTransition::Phase::Choice;
}

void WatchLabels(ScriptedPlay& play, std::vector<std::string>& labels)
{
    // labels is held by reference and must outlive the run. Reloading a level under the same label
    // adds nothing, but coming back to an earlier one does: A, B, A.
    play.AtFrameEnd([&labels](ScriptedPlay& p) {
        if (labels.empty() || labels.back() != p.LevelLabel())
            labels.push_back(p.LevelLabel());
    });
}

std::string TextOf(const ScriptedPlay& play, const std::string& objectName)
{
    GameObject* object = play.Find(objectName);
    const TextRenderer* text = object != nullptr ? object->GetComponent<TextRenderer>() : nullptr;
    return text != nullptr ? text->GetText() : "";
}

int Rating(const ScriptedPlay& play)
{
    const RatingBar* bar = BehaviourOf<RatingBar>(play, "RatingBar");
    return bar != nullptr ? bar->rating : -1;
}

int TimesPlayed(const ScriptedPlay& play, const std::string& clip)
{
    const std::vector<std::string> clips = play.PlayedClips();
    return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
}

bool Played(const ScriptedPlay& play, const std::string& clip) { return TimesPlayed(play, clip) > 0; }

bool Called(const ScriptedPlay& play, const std::string& call, const std::string& clip)
{
    const std::vector<AudioSystem::CallRecord> calls = play.AudioCalls();
    return std::find(calls.begin(), calls.end(), AudioSystem::CallRecord{call, clip}) != calls.end();
}

int FirstCall(const ScriptedPlay& play, const std::string& call, const std::string& clip)
{
    // Reads closed frames only, so a call of the frame under way is missing here though Called
    // already finds it. Calls made during start-up count as frame 0, so 0 is a hit.
    for (const ScriptedPlay::FrameRecord& record : play.Records())
        for (const AudioSystem::CallRecord& made : record.audio)
            if (made.call == call && made.clip == clip)
                return record.frame;
    return -1;
}
} // namespace PlayProbes
