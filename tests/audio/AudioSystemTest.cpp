// The audio service over the mixer in manual output, with its data and user
// folders in a temporary folder.
#include "AudioTestSupport.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "engine/DebugExcept.h"
#include "engine/TimeSystem.h"
#include "platform/FileSystem.h"
#include "scene/GameObject.h"

#include <tinyxml2.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

namespace
{
// Drives the audio service from loading to shutdown: which files it loads, how volumes are read,
// limited and saved, how music and fades behave, and how effects take and free slots. The fixture
// prepares folders but starts nothing, so a test can change files first and then call Start. From
// there Update advances the service's frames and RenderLeft pulls samples, except in the
// fixed-frame test, where Update alone moves the sound on. End writes the settings and the usage
// report, and what it wrote is compared as plain text.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Has to match the service's own output to the last space and line break, because saved files are
// compared with it as whole strings. Volumes are passed as text to show the exact digits expected.
std::string SoundXml(const char* master, const char* bgm, const char* sfx)
{
    return std::string("<Sound>\n    <Master>") + master + "</Master>\n    <BGM>" + bgm + "</BGM>\n    <SFX>" + sfx +
           "</SFX>\n</Sound>\n";
}

class AudioSystemTest : public AudioServiceTest
{
protected:
    void SetUp() override
    {
        AudioServiceTest::SetUp();
        WriteText(DataFolder + "Configurations/Sound.xml", SoundXml("1.0", "0.5", "0.8"));
        // 0.1 s clips at the output rate, so lengths are frame counts.
        WriteConstantWav(DataFolder + "Audio/SFX_Pop.wav", 4800);
        WriteConstantWav(DataFolder + "Audio/BGM_Loop.wav", 4800);
        // The lower-case name and upper-case extension are deliberate test data: they show whether
        // sorting and the extension check ignore case.
        WriteConstantWav(DataFolder + "Audio/a_long.WAV", 48000);
        WriteText(DataFolder + "Audio/notes.txt", "not a sound");
        // Fades are counted in Update calls below, so the frame time must be known: 60 calls make
        // one second.
        Time::frameTime = 1.0f / 60.0f;
    }

    void TearDown() override
    {
        objects.clear();
        AudioServiceTest::TearDown();
    }

    AudioSystem& Start()
    {
        // The new service is constructed before the pointer lets go of an old one, and a second
        // live service throws. A test that starts twice must therefore call audio.reset() in
        // between.
        audio = std::make_unique<AudioSystem>();
        audio->Initialize();
        return *audio;
    }

    // Call after Start, so that the emitter finds a service to register with. The fixture owns the
    // object; the returned pointer is good until objects is cleared.
    AudioEmitter* NewEmitter()
    {
        objects.push_back(std::make_unique<GameObject>("emitter " + std::to_string(objects.size())));
        return objects.back()->AddComponent<AudioEmitter>();
    }

    float MusicVolume() const
    {
        // Stays at -1 if the channel cannot report a volume, a value that no expected product can
        // equal.
        float volume = -1.0f;
        audio->bgmChannel.GetVolume(&volume);
        return volume;
    }

    std::vector<std::unique_ptr<GameObject>> objects;
};

TEST_F(AudioSystemTest, LoadsEveryWavOfTheAudioFolderInListingOrder)
{
    // Carries the RIFF and WAVE marks but no usable chunks. It must be named in the log and left
    // out, without stopping the files after it.
    WriteText(DataFolder + "Audio/broken.wav", "RIFF....WAVEjunk");
    testing::internal::CaptureStdout();
    AudioSystem& system = Start();
    const std::string printed = testing::internal::GetCapturedStdout();

    std::vector<std::string> names;
    for (const auto& entry : system.sounds)
        names.push_back(entry.name);
    // Case is ignored in the order: by plain character codes a_long.WAV would come last, since
    // capitals sort before small letters.
    EXPECT_EQ(names, (std::vector<std::string>{"a_long.WAV", "BGM_Loop.wav", "SFX_Pop.wav"}));
    ASSERT_EQ(system.debugEntries.size(), 3u);
    EXPECT_EQ(system.debugEntries[1].name, "BGM_Loop.wav");
    EXPECT_NE(printed.find("broken.wav"), std::string::npos) << printed;
}

TEST_F(AudioSystemTest, DuplicateServiceIsFatal)
{
    Start();
    // The failed constructor must also leave the first service registered, which the next line
    // checks.
    EXPECT_THROW(AudioSystem second, DebugExcept);
    EXPECT_EQ(AudioSystem::Get(), audio.get());
}

TEST_F(AudioSystemTest, VolumesAreClampedSavedAndReadBack)
{
    AudioSystem& system = Start();
    EXPECT_FLOAT_EQ(system.masterVolume, 1.0f); // the shipped default, copied to the user folder
    EXPECT_FLOAT_EQ(system.bgmVolume, 0.5f);
    EXPECT_FLOAT_EQ(system.sfxVolume, 0.8f);

    const struct
    {
        float given, kept;
    } clamps[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.95f, 0.95f}};
    for (const auto& c : clamps)
    {
        system.SetSFXVolume(c.given);
        EXPECT_FLOAT_EQ(system.sfxVolume, c.kept);
    }

    system.SetMasterVolume(1.0f);
    system.SetUserBGMVolume(0.3f);
    system.SetSFXVolume(0.75f);
    system.End();
    // Saving cuts to one decimal and does not round: 0.75 is stored as 0.7, and that is what the
    // next start reads back.
    EXPECT_EQ(ReadFile(UserFolder + "Sound.xml"), SoundXml("1.0", "0.3", "0.7"));
    audio.reset();

    AudioSystem& again = Start();
    EXPECT_FLOAT_EQ(again.masterVolume, 1.0f);
    EXPECT_FLOAT_EQ(again.bgmVolume, 0.3f);
    EXPECT_FLOAT_EQ(again.sfxVolume, 0.7f);

    EXPECT_EQ(AudioSystem::FormatVolume(0.95f), "0.9");
    // Anything below a tenth is therefore saved as silence.
    EXPECT_EQ(AudioSystem::FormatVolume(0.05f), "0.0");
    EXPECT_EQ(AudioSystem::FormatVolume(1.0f), "1.0");
}

TEST_F(AudioSystemTest, BadSettingsFallBackToTheDefault)
{
    struct Case
    {
        const char* name;
        const char* user; // null: no user file
        bool shipped;
        float master, bgm, sfx;
    };
    // Fallback works per element. In the third case "abc" is no number and 5 is out of range, so
    // both take the shipped values, while the valid 0.2 is kept. A stored 5 is thus rejected,
    // where a setter would clamp it to 1. With no file at all, every volume is 1.
    const Case cases[] = {
        {"not XML", "<Sound><Master>", true, 1.0f, 0.5f, 0.8f},
        {"empty file", "", true, 1.0f, 0.5f, 0.8f},
        {"bad values keep the default", "<Sound><Master>abc</Master><BGM>5</BGM><SFX>0.2</SFX></Sound>", true, 1.0f,
         0.5f, 0.2f},
        {"missing elements", "<Sound><SFX>0.4</SFX></Sound>", true, 1.0f, 0.5f, 0.4f},
        {"nothing anywhere", nullptr, false, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh user folder for each case: the document cache is per path.
        UserFolder = folder.path + "user_" + std::to_string(&c - cases) + "/";
        std::filesystem::create_directories(UserFolder);
        if (c.user != nullptr)
            WriteText(UserFolder + "Sound.xml", c.user);
        // DataFolder is not put back inside the loop, so a case without the shipped file has to
        // come last. TearDown restores it.
        if (!c.shipped)
            DataFolder = folder.path + "empty_data/"; // the shipped file stays cached under the old path
        testing::internal::CaptureStdout();
        AudioSystem& system = Start();
        testing::internal::GetCapturedStdout();
        EXPECT_FLOAT_EQ(system.masterVolume, c.master);
        EXPECT_FLOAT_EQ(system.bgmVolume, c.bgm);
        EXPECT_FLOAT_EQ(system.sfxVolume, c.sfx);
        system.End();
        audio.reset();
        // What is written back is a well-formed file again.
        tinyxml2::XMLDocument written;
        EXPECT_EQ(written.LoadFile((UserFolder + "Sound.xml").c_str()), tinyxml2::XML_SUCCESS);
    }
}

TEST_F(AudioSystemTest, EndWithoutStartLeavesTheUserFileAlone)
{
    WriteText(UserFolder + "Sound.xml", SoundXml("0.4", "0.4", "0.4"));
    audio = std::make_unique<AudioSystem>();
    testing::internal::CaptureStdout();
    // Without Initialize the service has never read the user's volumes, so saving here would
    // replace them with values the user did not choose.
    audio->End();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadFile(UserFolder + "Sound.xml"), SoundXml("0.4", "0.4", "0.4"));
}

TEST_F(AudioSystemTest, MusicPlaysLoopsAndFadesWithoutTouchingTheSavedVolume)
{
    AudioSystem& system = Start();
    system.SetMasterVolume(0.8f);
    system.SetUserBGMVolume(0.5f);
    system.SetAndPlayBGM("BGM_Loop.wav");
    EXPECT_EQ(system.bgmName, "BGM_Loop.wav");
    EXPECT_FLOAT_EQ(MusicVolume(), 0.4f); // master x music, from the first sample
    system.Update();
    // The clip's 0.5 times the channel's 0.4 gives 0.2.
    EXPECT_NEAR(RenderLeft(), 0.5f * 0.4f, 1e-6f);
    RenderLeft(3 * 4800);
    EXPECT_TRUE(system.bgmChannel.IsPlaying()); // loops for ever

    system.FadeOutBGM();
    // 30 frames of 1/60 s are half a second, and the volume is at half, so a full fade takes one
    // second.
    for (int frame = 0; frame < 30; ++frame)
        system.Update();
    EXPECT_NEAR(MusicVolume(), 0.4f * 0.5f, 1e-3f);
    // Brings the total to 61 frames, one more than the fade needs, so rounding in the summed frame
    // times cannot leave it just short of the end.
    for (int frame = 0; frame < 31; ++frame)
        system.Update();
    EXPECT_FALSE(system.bgmFading);
    EXPECT_FALSE(system.bgmChannel.IsPlaying()); // a finished fade stops the music
    EXPECT_FLOAT_EQ(system.bgmVolume, 0.5f);
    system.SetMasterVolume(1.0f); // and nothing brings it back
    EXPECT_FALSE(system.bgmChannel.IsPlaying());

    system.End();
    EXPECT_NE(ReadFile(UserFolder + "Sound.xml").find("<BGM>0.5</BGM>"), std::string::npos);
}

// A script's music level multiplies the user's volume without replacing
// it: it lasts across track changes, a slider still moves the user's part,
// and only the user's part reaches Sound.xml.
TEST_F(AudioSystemTest, AScriptsMusicLevelMultipliesTheUsersVolumeAndIsNeverSaved)
{
    AudioSystem& system = Start();
    system.SetMasterVolume(0.8f);
    system.SetUserBGMVolume(0.5f);
    system.SetBGMVolume(0.3f); // a game's quieter music
    EXPECT_FLOAT_EQ(system.bgmVolume, 0.5f);
    system.SetAndPlayBGM("BGM_Loop.wav");
    // 0.8 * 0.5 * 0.3 is 0.12. Moving the user's part to 1.0 further down doubles it to 0.24, with
    // the script's 0.3 still in force.
    EXPECT_FLOAT_EQ(MusicVolume(), 0.8f * 0.5f * 0.3f);

    system.SetBGM("BGM_Loop.wav"); // the next track keeps the level
    system.PlayBGM();
    EXPECT_FLOAT_EQ(MusicVolume(), 0.8f * 0.5f * 0.3f);
    system.SetUserBGMVolume(1.0f); // the options slider during that game
    EXPECT_FLOAT_EQ(MusicVolume(), 0.8f * 1.0f * 0.3f);

    system.SetBGMVolume(1.7f); // clamped
    EXPECT_FLOAT_EQ(system.bgmTrackLevel, 1.0f);
    system.SetBGMVolume(0.3f);
    system.FadeOutBGM();
    system.Update();
    system.End();
    // End comes in the middle of a fade with the script level at 0.3, yet the music is saved as
    // the user's 1.0. The 0.8 for effects is the shipped value, untouched.
    EXPECT_EQ(ReadFile(UserFolder + "Sound.xml"), SoundXml("0.8", "1.0", "0.8"));
}

TEST_F(AudioSystemTest, MusicOperationsEndAStaleFade)
{
    AudioSystem& system = Start();
    system.SetAndPlayBGM("BGM_Loop.wav");
    system.FadeOutBGM();
    system.Update();
    system.SetAndPlayBGM("BGM_Loop.wav"); // the next level's music
    // 90 frames are longer than the 60 of a whole fade, so a fade that survived the new track
    // would have stopped it by now.
    for (int frame = 0; frame < 90; ++frame)
        system.Update();
    EXPECT_TRUE(system.bgmChannel.IsPlaying());
    EXPECT_FLOAT_EQ(MusicVolume(), system.masterVolume * system.bgmVolume);

    // The elevator scene: stop, then set a volume while a fade may run.
    system.FadeOutBGM();
    system.StopBGM();
    system.SetBGMVolume(1.0f);
    EXPECT_FALSE(system.bgmFading);

    // Once: the splash music; game code may also stop the channel itself.
    system.PlayBGMOnce("BGM_Loop.wav");
    system.Update();
    RenderLeft(4800);
    // No Update is needed after the render: the channel itself reports its end once all 4800
    // frames are mixed.
    EXPECT_FALSE(system.bgmChannel.IsPlaying());
    system.SetAndPlayBGM("BGM_Loop.wav");
    EXPECT_EQ(system.bgmChannel.Stop(), MixerResult::Ok);
    // Once stopped, the handle is stale, and using it gives an error result instead of reaching
    // some other sound.
    EXPECT_EQ(system.bgmChannel.SetLoopCount(0), MixerResult::InvalidHandle);
}

TEST_F(AudioSystemTest, MissingClipsAreLoggedAndPlayNothing)
{
    AudioSystem& system = Start();
    system.SetAndPlayBGM("BGM_Loop.wav");
    testing::internal::CaptureStdout();
    system.SetAndPlayBGM("BGM_Missing.wav");
    system.SetAndPlayBGM("BGM_Missing.wav");
    AudioEmitter* emitter = NewEmitter();
    emitter->PlayAudioClip("SFX_Missing.wav");
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(system.bgmChannel.IsPlaying()); // the old music stopped first
    // The first and last places of the message are equal only if it is not repeated, although the
    // call was made twice.
    EXPECT_EQ(printed.find("SetAndPlayBGM : No such audio BGM_Missing.wav"),
              printed.rfind("SetAndPlayBGM : No such audio BGM_Missing.wav")); // once
    EXPECT_NE(printed.find("CreateFmodSound : SFX_Missing.wav not valid"), std::string::npos);
    EXPECT_FALSE(emitter->IsPlaying);
    // A clip that cannot play counts as ended, so code waiting for Ended does not wait for ever.
    EXPECT_TRUE(emitter->Ended);
    EXPECT_FALSE(system.FindEmitterManager(emitter).playing);
}

TEST_F(AudioSystemTest, GroupSlotsFreeWhenEffectsEndAndOverflowIsSkipped)
{
    AudioSystem& system = Start();
    std::vector<AudioEmitter*> playing;
    for (int i = 0; i < AudioSystem::slotsPerGroup; ++i)
    {
        playing.push_back(NewEmitter());
        playing.back()->PlayAudioClip("SFX_Pop.wav");
    }
    AudioSystem::ChannelGroup* group = system.FindChannelGroup("default");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(std::count(group->inUse.begin(), group->inUse.end(), true), AudioSystem::slotsPerGroup);

    AudioEmitter* extra = NewEmitter();
    testing::internal::CaptureStdout();
    // A full group only drops the new effect and logs it. This differs from too many channel
    // groups, which is fatal.
    EXPECT_NO_THROW(extra->PlayAudioClip("SFX_Pop.wav"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("PlaySound : No channel available"), std::string::npos);
    EXPECT_FALSE(extra->IsPlaying);

    // Replaying a playing emitter keeps to one slot.
    playing[0]->Play();
    EXPECT_EQ(std::count(group->inUse.begin(), group->inUse.end(), true), AudioSystem::slotsPerGroup);

    system.Update();
    RenderLeft(4800);
    system.Update();
    EXPECT_EQ(std::count(group->inUse.begin(), group->inUse.end(), true), 0);
    EXPECT_FALSE(playing[5]->IsPlaying);
    EXPECT_TRUE(playing[5]->Ended);
    extra->PlayAudioClip("SFX_Pop.wav");
    EXPECT_TRUE(extra->IsPlaying);
    // This total is a literal while the loop above runs slotsPerGroup times, so changing that
    // constant means changing this number too.
    EXPECT_EQ(system.debugEntries[2].timesPlayed, 22);
}

// A run at a fixed frame time goes many times faster than real time, and
// slower on a loaded machine: an effect must end after its length in frames,
// whatever the wall clock or the output device did meanwhile.
TEST_F(AudioSystemTest, AtAFixedFrameTimeEffectsEndAfterTheirLengthInFrames)
{
    AudioSystem::SetOutputMode(MixerOutput::Device);
    // Needed only while the service starts, which is when the output is chosen: a fixed frame time
    // selects Stepped even though Device was asked for. It is cleared straight after Start so that
    // it does not reach other tests.
    TimeSystem::SetFixedFrameTime(1.0f / 64.0f);
    AudioSystem& system = Start();
    TimeSystem::SetFixedFrameTime(0.0f);
    EXPECT_EQ(system.GetMixer()->GetOutput(), MixerOutput::Stepped);
    Time::frameTime = 1.0f / 64.0f;

    AudioEmitter* emitter = NewEmitter();
    emitter->PlayAudioClip("SFX_Pop.wav"); // 0.1 s
    system.Update();                       // it starts
    // Longer than the whole clip, so a mixer that followed the wall clock would be finished before
    // the first counted frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // 6 frames are 0.094 s, 7 are 0.109 s.
    for (int frame = 1; frame <= 6; ++frame)
    {
        // Each Update steps the mix by 1/64 s, or 750 samples at 48000 Hz. Six steps make 4500 of
        // the clip's 4800, and the seventh passes the end at 5250.
        system.Update();
        ASSERT_TRUE(emitter->IsPlaying) << "frame " << frame;
    }
    system.Update();
    EXPECT_FALSE(emitter->IsPlaying);
    EXPECT_TRUE(emitter->Ended);
}

TEST_F(AudioSystemTest, EffectsFollowTheEffectAndMasterVolumesButMusicDoesNot)
{
    AudioSystem& system = Start();
    system.SetMasterVolume(0.5f);
    system.SetSFXVolume(0.5f);
    system.SetUserBGMVolume(1.0f);
    AudioEmitter* emitter = NewEmitter();
    emitter->SetVolume(0.8f);
    emitter->PlayAudioClip("SFX_Pop.wav");
    system.Update();
    // Clip 0.5, emitter 0.8, effects 0.5 and master 0.5 multiply to 0.1.
    EXPECT_NEAR(RenderLeft(), 0.5f * 0.8f * 0.5f * 0.5f, 1e-6f);
    // The effect has to be silent before the music is measured, or the two would add up in the
    // sample.
    emitter->Stop();
    system.SetAndPlayBGM("BGM_Loop.wav");
    system.Update();
    system.SetSFXVolume(0.0f);
    // With effects at 0 the music still gives clip 0.5 times master 0.5, or 0.25, as the user's
    // music volume is 1.
    EXPECT_NEAR(RenderLeft(128), 0.5f * 0.5f, 1e-6f);
}

TEST_F(AudioSystemTest, LevelSwitchStopsEffectsAndKeepsMusic)
{
    AudioSystem& system = Start();
    AudioEmitter* emitter = NewEmitter();
    emitter->SetLoop(true);
    emitter->PlayAudioClip("SFX_Pop.wav");
    system.SetAndPlayBGM("BGM_Loop.wav");
    system.ResetSystem();
    // After a level switch the two records differ on purpose: the manager knows that no channel
    // runs, while the emitter's flag still says playing. Ask the manager whether something is
    // really sounding.
    EXPECT_FALSE(system.FindEmitterManager(emitter).playing);
    EXPECT_TRUE(emitter->IsPlaying); // the flags stay as the Part says
    EXPECT_TRUE(system.bgmChannel.IsPlaying());
}

TEST_F(AudioSystemTest, UsageReportIsPaddedIntoColumns)
{
    WriteConstantWav(DataFolder + "Audio/long.wav", 10);
    WriteConstantWav(DataFolder + "Audio/a.wav", 10);
    // The report is compared whole, so the fixture's clips must go, and before Start, which scans
    // the folder.
    std::filesystem::remove(DataFolder + "Audio/SFX_Pop.wav");
    std::filesystem::remove(DataFolder + "Audio/BGM_Loop.wav");
    std::filesystem::remove(DataFolder + "Audio/a_long.WAV");
    AudioSystem& system = Start();
    // Ten sets without a play show that the two counters are separate, and they give a two-digit
    // number to pad against.
    for (int i = 0; i < 10; ++i)
        system.SetBGM("long.wav");
    testing::internal::CaptureStdout();
    system.End();
    // Each column is as wide as its longest entry: "a.wav" gets three extra spaces to match
    // "long.wav", and "0" gets one to match "10".
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "AUDIO DEBUG INFO\n"
              "Audio name : a.wav    | Times played : 0 | Times set : 0 \n"
              "Audio name : long.wav | Times played : 0 | Times set : 10\n");
}
}
