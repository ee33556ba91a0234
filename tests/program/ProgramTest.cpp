// The whole program run in-process through the scripted-play harness: its
// start-up, its frame loop fed through the real input path, its shutdown.
#include "harness/ScriptedPlay.h"

#include "audio/AudioTestSupport.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "engine/DebugSystem.h"
#include "engine/Random.h"
#include "gameplay/PlayerProfile.h"
#include "platform/Gamepad.h"
#include "platform/InputProfile.h"
#include "platform/InputSystem.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace
{
// What the game saw of the input this frame, in words; the harness notes it
// at the frame's end, so the transcript shows exactly what reached the game.
std::vector<std::string> seen;

class InputWatcher : public ScriptableBehaviour
{
public:
    explicit InputWatcher(GameObject* owner) : ScriptableBehaviour(owner, "TestInputWatcher") {}
    void Update() override
    {
        if (Input::IsKeyTriggered(KeyCode::W))
            seen.push_back("W pressed");
        if (Input::IsKeyReleased(KeyCode::W))
            seen.push_back("W released");
        if (Input::IsMouseLeftTriggered())
            seen.push_back("click at " + std::to_string(static_cast<int>(mousePosition.x)) + "," +
                           std::to_string(static_cast<int>(mousePosition.y)));
        InputProfile* profile = GetPlayerProfile(0)->GetInputProfile();
        if (!profile->IsGamepad() && InputSystem::CountFreeGamepads() > 0)
        {
            profile->ToggleDevice();
            seen.push_back("pad claimed");
        }
        if (profile->IsGamepad() && profile->GetKeyDown("ActionDown"))
            seen.push_back("pad ActionDown");
        if (profile->IsGamepad() && profile->GetAxis("Horizontal_L") > 0.5f)
            seen.push_back("pad right");
        seen.push_back("draw " + std::to_string(Rand()) + " " + std::to_string(RandomUInt()));
    }
};

class Thrower : public ScriptableBehaviour
{
public:
    explicit Thrower(GameObject* owner) : ScriptableBehaviour(owner, "TestThrower") {}
    void Update() override
    {
        if (++updates == 3)
            DebugSystem::ThrowError("the fixture gave up");
    }
    int updates = 0;
};

ScriptedPlay::Action NoteWhatWasSeen()
{
    return [](ScriptedPlay& play) {
        for (const std::string& line : seen)
            play.Note(line);
        seen.clear();
    };
}

// A fixture level with the watcher, then key, mouse and pad input.
void ScriptInput(ScriptedPlay& play)
{
    RegisterTestBehaviour<InputWatcher>("TestInputWatcher");
    play.Data().WriteLevel("Watch", {ObjectSpec("Watcher").Behaviour("TestInputWatcher")});
    play.Data().WriteLevelOrder({{"EntryLevel", "Watch"}});
    play.AtFrameEnd(NoteWhatWasSeen());
    play.At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::W); })
        .At(6, [](ScriptedPlay& p) { p.Click({960.0f, 540.0f}); })
        .At(8, [](ScriptedPlay& p) { p.Pad(0); })
        .When([](ScriptedPlay&) { return GetPlayerProfile(0)->GetInputProfile()->IsGamepad(); },
              [](ScriptedPlay& p) { p.PadTap(0, PadButton::A); }, "pad claimed")
        .After(2, [](ScriptedPlay& p) { p.Pad(0).LeftStick(0.9f, 0.0f); });
}

std::vector<std::string> NotesOf(const ScriptedPlay& play, int frame)
{
    const ScriptedPlay::FrameRecord* record = play.RecordOf(frame);
    return record != nullptr ? record->notes : std::vector<std::string>{};
}

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
} // namespace

TEST(Program, StartsOnTheEntryLevelAndStopsWhenTheScriptEnds)
{
    ScriptedPlay play;
    play.At(5, [](ScriptedPlay& p) { p.Note("five"); });
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(play.Records().size(), 7u); // start-up and frames 1 to 6
    EXPECT_EQ(play.Records()[0].level, "EntryLevel");
    EXPECT_EQ(play.LevelFile(), "EntryLevel");
    EXPECT_EQ(NotesOf(play, 5), std::vector<std::string>{"five"});
    EXPECT_NE(play.Output().find("[LoadLevel] Validated level: EntryLevel"), std::string::npos);
}

TEST(Program, PushedKeysMouseAndPadsReachTheGameInTheFrameTheyArePushed)
{
    seen.clear();
    ScriptedPlay play;
    ScriptInput(play);
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(play.LevelFile(), "Watch");
    EXPECT_TRUE(Contains(NotesOf(play, 3), "W pressed"));
    EXPECT_TRUE(Contains(NotesOf(play, 4), "W released"));
    EXPECT_TRUE(Contains(NotesOf(play, 6), "click at 960,540"));
    // Plugged at the start of frame 8: the input service sees it that frame.
    EXPECT_TRUE(Contains(NotesOf(play, 8), "pad claimed"));
    EXPECT_TRUE(Contains(NotesOf(play, 9), "pad ActionDown"));
    EXPECT_FALSE(Contains(NotesOf(play, 10), "pad ActionDown"));
    EXPECT_TRUE(Contains(NotesOf(play, 11), "pad right"));
}

TEST(Program, TheSameScriptPlaysTheSameFrames)
{
    std::string transcripts[2];
    for (std::string& transcript : transcripts)
    {
        seen.clear();
        ScriptedPlay play;
        ScriptInput(play);
        ASSERT_TRUE(play.Run());
        transcript = play.Transcript();
    }
    EXPECT_EQ(transcripts[0], transcripts[1]);
    EXPECT_NE(transcripts[0].find("draw "), std::string::npos);
}

TEST(Program, ACriticalErrorEndsTheRunWithItsText)
{
    RegisterTestBehaviour<Thrower>("TestThrower");
    ScriptedPlay::Options options;
    options.expectCriticalError = true;
    ScriptedPlay play(options);
    play.Data().WriteLevel("Throw", {ObjectSpec("Thrower").Behaviour("TestThrower")});
    play.Data().WriteLevelOrder({{"EntryLevel", "Throw"}});
    play.At(100, [](ScriptedPlay&) {});
    play.Run();
    ASSERT_EQ(play.CriticalErrors().size(), 1u);
    EXPECT_NE(play.CriticalErrors()[0].find("Error: the fixture gave up"), std::string::npos);
    // Behaviours start updating in frame 1; the third update fails the frame.
    EXPECT_EQ(play.Frame(), 3);
}

// The frames of a scripted play count 1/64 s each, whatever the wall clock
// does: a sound the game waits for ends after its length in frames, so a
// slow or busy machine plays the same frames as a quiet one.
TEST(Program, AnEffectEndsAfterItsLengthInFramesHoweverLongTheFramesTake)
{
    ScriptedPlay::Options options;
    options.frameTime = 1.0f / 64.0f;
    ScriptedPlay play(options);
    // A quarter-second mono clip at 48 kHz: 16 frames.
    std::vector<std::uint8_t> samples;
    for (int i = 0; i < 12000; ++i)
        samples.insert(samples.end(), {0x00, 0x20}); // 8192, little-endian
    const std::vector<std::uint8_t> wav = WavBytes(48000, 1, 16, samples);
    play.Data().WriteFile("Audio/SFX_TestQuarter.wav", std::string(wav.begin(), wav.end()));
    play.Data().WritePrefab("Chime",
                            ObjectSpec("Chime").Component("AudioEmitter", {{"AudioClip", "SFX_TestQuarter.wav"}}));
    AudioEmitter* emitter = nullptr;
    int endedAt = 0;
    play.At(2, [&emitter](ScriptedPlay&) {
            GameObject* chime = ObjectManager::Get()->Instantiate("Chime");
            ASSERT_NE(chime, nullptr);
            emitter = chime->GetComponent<AudioEmitter>();
            emitter->Play();
        })
        // Longer than the clip on the wall clock, inside one frame.
        .At(3, [](ScriptedPlay&) { std::this_thread::sleep_for(std::chrono::milliseconds(400)); })
        .At(40, [](ScriptedPlay& p) { p.Stop(); });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        if (emitter != nullptr && endedAt == 0 && emitter->Ended)
            endedAt = p.Frame();
    });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(endedAt, 2 + 16);
}

TEST(Program, FixturePrefabsInstantiateAndTheAudioServiceLogsItsCallsByName)
{
    ScriptedPlay play;
    play.Data().WritePrefab("Chime", ObjectSpec("Chime").Component("AudioEmitter", {{"AudioClip", "SFX_Pop.wav"}}));
    play.At(2, [](ScriptedPlay&) {
            GameObject* chime = ObjectManager::Get()->Instantiate("Chime");
            ASSERT_NE(chime, nullptr);
            chime->GetComponent<AudioEmitter>()->Play();
            AudioSystem::Get()->SetAndPlayBGM("BGM_MainMenu.wav");
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_NE(p.Find("Chime(Clone)"), nullptr);
            AudioSystem::Get()->FadeOutBGM();
        });
    ASSERT_TRUE(play.Run());
    using Call = AudioSystem::CallRecord;
    // Only the outermost request: SetAndPlayBGM's own SetBGM and PlayBGM are not noted.
    EXPECT_EQ(play.RecordOf(2)->audio,
              (std::vector<Call>{{"PlaySound", "SFX_Pop.wav"}, {"SetAndPlayBGM", "BGM_MainMenu.wav"}}));
    EXPECT_EQ(play.RecordOf(3)->audio, (std::vector<Call>{{"FadeOutBGM", "BGM_MainMenu.wav"}}));
    EXPECT_EQ(play.PlayedClips(), std::vector<std::string>{"SFX_Pop.wav"});
}
