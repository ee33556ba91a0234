// The audio emitter: playback states through the service, and its stored form.
#include "AudioTestSupport.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "platform/FileSystem.h"
#include "scene/ComponentFactory.h"
#include "scene/GameObject.h"

#include "engine/DebugExcept.h"

#include <imgui.h>
#include <tinyxml2.h>

#include <memory>

namespace
{
// Plays short constant-value clips through an emitter and checks the result in the samples the
// manual mixer returns, in the emitter's own flags, and in the service's slot and usage records.
// Each fixture test gets a fresh service and one emitter on a "speaker" object, and the object
// goes before the service does. Samples move only when a test calls RenderLeft, and the tests call
// Update around it so that emitter and channel can catch up with each other. The last test runs
// without the fixture, to cover an emitter that has no service.
class AudioEmitterTest : public AudioServiceTest
{
protected:
    void SetUp() override
    {
        AudioServiceTest::SetUp();
        // The clips must exist before Initialize, which loads the audio folder. Their levels
        // differ, 16384 giving 0.5 and 8192 giving 0.25, so a single sample tells which one is
        // heard.
        WriteConstantWav(DataFolder + "Audio/SFX_Click.wav", 4800);
        WriteConstantWav(DataFolder + "Audio/SFX_Pop.wav", 2400, 8192);
        audio = std::make_unique<AudioSystem>();
        testing::internal::CaptureStdout();
        audio->Initialize();
        testing::internal::GetCapturedStdout();
        object = std::make_unique<GameObject>("speaker");
        emitter = object->AddComponent<AudioEmitter>();
    }

    void TearDown() override
    {
        object.reset();
        AudioServiceTest::TearDown();
    }

    // Counts the taken slots of the "default" group only; a group that does not exist counts as 0.
    int SlotsInUse()
    {
        AudioSystem::ChannelGroup* group = audio->FindChannelGroup("default");
        return group != nullptr ? static_cast<int>(std::count(group->inUse.begin(), group->inUse.end(), true)) : 0;
    }

    std::unique_ptr<GameObject> object;
    AudioEmitter* emitter = nullptr;
};

TEST_F(AudioEmitterTest, StartsWithTheDefaultsAndRegisters)
{
    EXPECT_EQ(emitter->name, "AudioEmitter");
    EXPECT_FALSE(emitter->Mute || emitter->Loop || emitter->PlayOnAwake || emitter->Pause);
    EXPECT_FLOAT_EQ(emitter->Volume, 1.0f);
    EXPECT_FLOAT_EQ(emitter->Pitch, 1.0f);
    EXPECT_TRUE(emitter->AudioClip.empty());
    EXPECT_EQ(emitter->ChannelGroup, "default");
    EXPECT_EQ(audio->FindEmitterManager(emitter).emitter, emitter);
    EXPECT_NE(audio->FindChannelGroup("default"), nullptr);
    ASSERT_NE(ComponentFactory::Find("AudioEmitter"), nullptr);
    GameObject other("made by name");
    // The factory attaches the component to the object it is given, so other owns it and the test
    // must not delete it.
    Component* made = ComponentFactory::Find("AudioEmitter")(&other);
    EXPECT_EQ(made, other.GetComponent<AudioEmitter>());
}

TEST_F(AudioEmitterTest, PlaysPausesStopsAndReportsItsState)
{
    emitter->Stop(); // never played: flags only
    EXPECT_FALSE(emitter->IsPlaying);
    emitter->PauseClip(); // not playing: nothing
    EXPECT_FALSE(emitter->Pause);

    emitter->PlayAudioClip("SFX_Click.wav");
    EXPECT_TRUE(emitter->IsPlaying);
    audio->Update();
    EXPECT_FLOAT_EQ(RenderLeft(1000), 0.5f);

    emitter->PauseClip();
    EXPECT_TRUE(emitter->Pause);
    EXPECT_FALSE(emitter->IsPlaying);
    EXPECT_EQ(RenderLeft(100), 0.0f);
    audio->Update();
    EXPECT_EQ(SlotsInUse(), 1); // a paused emitter keeps its slot
    EXPECT_FALSE(emitter->Ended);

    emitter->Play(); // restarts from the beginning
    audio->Update();
    // Shows that Play rewinds. 4799 frames leave just the clip's last one, which still reads 0.5.
    // Had the clip resumed where it was paused, after 1000 frames, only 3800 would have been left
    // and that sample would be silent.
    RenderLeft(4799);
    EXPECT_FLOAT_EQ(RenderLeft(), 0.5f);
    EXPECT_EQ(RenderLeft(), 0.0f);
    audio->Update();
    EXPECT_FALSE(emitter->IsPlaying);
    EXPECT_TRUE(emitter->Ended);
    EXPECT_EQ(SlotsInUse(), 0);

    emitter->Play();
    emitter->Stop();
    EXPECT_FALSE(emitter->IsPlaying);
    // Ended was true after the natural end above, so false here also means that Play cleared it.
    EXPECT_FALSE(emitter->Ended); // Stop leaves Ended alone
    EXPECT_EQ(SlotsInUse(), 0);
}

TEST_F(AudioEmitterTest, NewClipReplacesThePlayingOneOnOneSlot)
{
    emitter->PlayAudioClip("SFX_Click.wav");
    emitter->PlayAudioClip("SFX_Pop.wav");
    EXPECT_EQ(SlotsInUse(), 1);
    audio->Update();
    // 8192 / 32768 is 0.25. If the first clip were still sounding too, the sum would be 0.75.
    EXPECT_FLOAT_EQ(RenderLeft(), 0.25f);
    // Entries follow the listing order of the folder: 0 is SFX_Click.wav, 1 is SFX_Pop.wav.
    EXPECT_EQ(audio->debugEntries[0].timesSet, 1);
    EXPECT_EQ(audio->debugEntries[1].timesPlayed, 1);
}

TEST_F(AudioEmitterTest, SettingsApplyToAPlayingChannelAtOnce)
{
    emitter->SetLoop(true);
    emitter->PlayAudioClip("SFX_Pop.wav");
    audio->Update();
    RenderLeft(3 * 2400);
    audio->Update();
    EXPECT_TRUE(emitter->IsPlaying); // a looping emitter keeps its slot
    EXPECT_EQ(SlotsInUse(), 1);

    emitter->SetVolume(0.5f);
    // The level is read 200 frames after the change, so the test does not demand the new volume on
    // the very next frame. The result is 0.25 * 0.5 = 0.125.
    RenderLeft(200);
    EXPECT_FLOAT_EQ(RenderLeft(), 0.125f);
    emitter->SetPitch(2.0f);
    emitter->SetLoop(false); // ends at the end of the current pass
    // 201 frames of this pass are gone. At double speed the other 2199 take about 1100 rendered
    // frames, so 2400 reach well past the end.
    RenderLeft(2400);
    audio->Update();
    EXPECT_FALSE(emitter->IsPlaying);
    EXPECT_TRUE(emitter->Ended);
}

TEST_F(AudioEmitterTest, DestroyingAPlayingEmitterFreesItsSlot)
{
    emitter->PlayAudioClip("SFX_Click.wav");
    audio->Update();
    // Destroys the emitter as well, so from here on only the service may be asked, not the emitter
    // pointer.
    object.reset();
    EXPECT_EQ(SlotsInUse(), 0);
    EXPECT_TRUE(audio->emitters.empty());
    EXPECT_EQ(RenderLeft(), 0.0f);
}

TEST_F(AudioEmitterTest, StoredFormRoundTripsAndStartsNothing)
{
    emitter->Loop = true;
    emitter->Volume = 0.25f;
    emitter->Pitch = 1.5f;
    emitter->ChannelGroup = "voices";
    emitter->PlayAudioClip("SFX_Click.wav"); // saved while playing

    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("Component");
    document.InsertEndChild(element);
    emitter->Serialize(document, element);
    std::vector<std::string> keys;
    for (auto* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
        keys.push_back(child->Name());
    // Pins both the names and their order: adding, renaming or moving a stored field fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"Mute", "Loop", "PlayOnAwake", "Volume", "Pitch", "Pause", "IsPlaying",
                                              "Ended", "AudioClip", "ChannelGroup"}));

    GameObject copy("copy");
    AudioEmitter* loaded = copy.AddComponent<AudioEmitter>();
    loaded->Deserialize(element);
    EXPECT_TRUE(loaded->Loop);
    EXPECT_FLOAT_EQ(loaded->Volume, 0.25f);
    EXPECT_FLOAT_EQ(loaded->Pitch, 1.5f);
    EXPECT_EQ(loaded->AudioClip, "SFX_Click.wav");
    EXPECT_EQ(loaded->ChannelGroup, "voices");
    EXPECT_FALSE(loaded->IsPlaying); // no channel was restored with it
    EXPECT_FALSE(audio->FindEmitterManager(loaded).playing);

    // It knows its clip by name only; playing looks the sound up and makes
    // its group on the spot.
    loaded->Play();
    EXPECT_TRUE(loaded->IsPlaying);
    EXPECT_TRUE(audio->FindEmitterManager(loaded).playing);
    EXPECT_NE(audio->FindChannelGroup("voices"), nullptr);

    // An empty clip is written as "NULL" and read back empty.
    GameObject blank("blank");
    AudioEmitter* empty = blank.AddComponent<AudioEmitter>();
    tinyxml2::XMLElement* second = document.NewElement("Component");
    document.InsertEndChild(second);
    empty->Serialize(document, second);
    EXPECT_STREQ(second->FirstChildElement("AudioClip")->GetText(), "NULL");
    // loaded still names SFX_Click.wav from the first read, so an empty clip afterwards can only
    // come from this element.
    loaded->Deserialize(second);
    EXPECT_TRUE(loaded->AudioClip.empty());
}

TEST_F(AudioEmitterTest, CloneCopiesTheSettings)
{
    emitter->Loop = true;
    emitter->Volume = 0.3f;
    emitter->SetAudioClip("SFX_Pop.wav");
    GameObject other("other");
    // Unlike the component made by the factory, the clone belongs to the caller. It is declared
    // after other, so it is destroyed first.
    std::unique_ptr<Component> copy(emitter->Clone(&other));
    auto* clone = dynamic_cast<AudioEmitter*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->Loop);
    EXPECT_FLOAT_EQ(clone->Volume, 0.3f);
    EXPECT_EQ(clone->AudioClip, "SFX_Pop.wav");
    EXPECT_FALSE(clone->IsPlaying);
}

TEST_F(AudioEmitterTest, InspectorKeepsVolumeInRangeAndLeavesAPlayingChannel)
{
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(800, 600);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Builds the font atlas, which ImGui needs before NewFrame when no renderer backend does it.
    // The pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);

    emitter->PlayAudioClip("SFX_Click.wav");
    audio->Update();
    // Writing the fields directly goes round SetVolume and SetPitch, so the playing channel has
    // not heard of either value when Inspect runs.
    emitter->Volume = 1.5f; // as typed into the box
    emitter->Pitch = 3.0f;
    ImGui::NewFrame();
    emitter->Inspect();
    ImGui::Render();
    EXPECT_FLOAT_EQ(emitter->Volume, 1.0f);
    EXPECT_FLOAT_EQ(emitter->Pitch, 3.0f); // not limited, and applied at the next start
    EXPECT_FLOAT_EQ(RenderLeft(), 0.5f);
    ImGui::DestroyContext();
}

TEST_F(AudioEmitterTest, SeventhChannelGroupIsFatal)
{
    std::vector<std::unique_ptr<GameObject>> owners;
    // Starts at 1 because the fixture's emitter already made "default". Five more groups fill the
    // six places, and owners keeps their emitters alive meanwhile.
    for (int i = 1; i < AudioSystem::maxChannelGroups; ++i)
    {
        owners.push_back(std::make_unique<GameObject>("group owner"));
        AudioEmitter* other = owners.back()->AddComponent<AudioEmitter>();
        other->ChannelGroup = "group " + std::to_string(i);
        audio->RegisterChannelGroup(other);
    }
    EXPECT_EQ(audio->channelGroups.size(), 6u);
    emitter->ChannelGroup = "one too many";
    try
    {
        audio->RegisterChannelGroup(emitter);
        FAIL() << "no error";
    }
    catch (const DebugExcept& error)
    {
        const std::string text = error.what();
        EXPECT_NE(text.find("RegisterChannelGroup : Max number of channels reached"), std::string::npos) << text;
        // The whole text has a fixed length, so a change to the message around the part searched
        // for above shows up here too.
        EXPECT_EQ(text.size(), 100u);
    }
}

TEST(AudioEmitterAlone, WithoutTheServiceNothingRegistersOrPlays)
{
    // Depends on every fixture having released its service. If one were left over, the checks
    // below would say nothing about the case without a service.
    ASSERT_EQ(AudioSystem::Get(), nullptr);
    GameObject object("lonely");
    AudioEmitter* emitter = object.AddComponent<AudioEmitter>();
    emitter->PlayAudioClip("SFX_Click.wav");
    EXPECT_FALSE(emitter->IsPlaying);
    emitter->Stop();
}
}
