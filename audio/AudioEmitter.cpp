/*
 * Turns an object's play, stop, pause and tuning requests into calls on the audio service, and
 * stores, clones and shows the settings behind them. The constructor registers the emitter and the
 * destructor unregisters it; in between, its channel slot is kept in the service's record, which
 * Play, Stop and HeldChannel look up afresh each time. The public flags are a mirror, written both
 * here and by the service. With no service running, the setters still store their values and Play
 * leaves the emitter not playing.
 */
#include "audio/AudioEmitter.h"

#include "audio/AudioSystem.h"
#include "scene/ComponentFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>
#include <tinyxml2.h>

#include <algorithm>

namespace
{
const ComponentRegistration<AudioEmitter> registration("AudioEmitter");

// The stored fields in their stored order. The settings are cloned; the
// playback state is stored but neither cloned nor shown, since a copy has
// no channel playing. "AudioClip" between them is kept by hand: an empty
// clip is stored as "NULL". The inspector shows volume and pitch itself.
const StoredField<AudioEmitter> settingFields[] = {
    {"Mute", "mute", &AudioEmitter::Mute},
    {"Loop", "loop", &AudioEmitter::Loop},
    {"PlayOnAwake", "play on awake", &AudioEmitter::PlayOnAwake},
    {"Volume", nullptr, &AudioEmitter::Volume},
    {"Pitch", nullptr, &AudioEmitter::Pitch},
};
const StoredField<AudioEmitter> playbackFields[] = {
    {"Pause", nullptr, &AudioEmitter::Pause},
    {"IsPlaying", nullptr, &AudioEmitter::IsPlaying},
    {"Ended", nullptr, &AudioEmitter::Ended},
};
const StoredField<AudioEmitter> routingFields[] = {
    {"ChannelGroup", nullptr, &AudioEmitter::ChannelGroup},
};
}

AudioEmitter::AudioEmitter(GameObject* owner) : Component(owner, "AudioEmitter")
{
    if (AudioSystem* audio = AudioSystem::Get())
    {
        audio->RegisterEmitter(this);
        // ChannelGroup still has its default here, so this sets up "default"; another name set
        // later by Clone or Deserialize gets its group from PlaySound when first needed.
        audio->RegisterChannelGroup(this);
    }
}

AudioEmitter::~AudioEmitter()
{
    // The service's record holds a raw pointer that its Update writes through, so the record has
    // to go before the emitter does.
    if (AudioSystem* audio = AudioSystem::Get())
        audio->UnregisterEmitter(this);
}

void AudioEmitter::SetAudioClip(const std::string& name)
{
    if (IsPlaying)
        Stop();
    AudioClip = name;
    // CreateFmodSound reads AudioClip, so the name is assigned first; a later Play then finds
    // soundClip equal to it and skips the lookup.
    if (AudioSystem* audio = AudioSystem::Get())
        audio->CreateFmodSound(this);
}

void AudioEmitter::Play()
{
    // The flags are set before the request because PlaySound may overwrite them: a missing clip or
    // a full group turns IsPlaying off and Ended on.
    Pause = false;
    IsPlaying = true;
    Ended = false;
    AudioSystem* audio = AudioSystem::Get();
    if (audio == nullptr)
    {
        IsPlaying = false;
        return;
    }
    audio->PlaySound(audio->FindEmitterManager(this));
}

void AudioEmitter::PlayAudioClip(const std::string& name)
{
    SetAudioClip(name);
    Play();
}

void AudioEmitter::Stop()
{
    Pause = false;
    IsPlaying = false;
    if (AudioSystem* audio = AudioSystem::Get())
        audio->StopSound(audio->FindEmitterManager(this));
}

namespace
{
// The channel the emitter's record holds, or null.
MixerChannel* HeldChannel(AudioEmitter* emitter)
{
    AudioSystem* audio = AudioSystem::Get();
    if (audio == nullptr)
        return nullptr;
    // A paused emitter's record still counts as playing, so the setters reach its channel too. The
    // result must not be kept: once the slot is freed, another emitter can get the same channel.
    AudioSystem::EmitterManager& record = audio->FindEmitterManager(emitter);
    if (!record.playing)
        return nullptr;
    AudioSystem::ChannelGroup* group = audio->FindChannelGroup(record.groupName);
    return group != nullptr ? &group->channels[static_cast<std::size_t>(record.slot)] : nullptr;
}
}

void AudioEmitter::PauseClip()
{
    if (!IsPlaying)
        return;
    Pause = true;
    IsPlaying = false;
    if (MixerChannel* channel = HeldChannel(this))
        channel->SetPaused(Pause);
}

void AudioEmitter::SetPitch(float pitch)
{
    Pitch = pitch;
    if (MixerChannel* channel = HeldChannel(this))
        channel->SetPitch(Pitch);
}

void AudioEmitter::SetVolume(float volume)
{
    Volume = volume;
    if (MixerChannel* channel = HeldChannel(this))
        channel->SetVolume(Volume);
}

void AudioEmitter::SetLoop(bool loop)
{
    Loop = loop;
    if (MixerChannel* channel = HeldChannel(this))
        channel->SetLoopCount(Loop ? -1 : 0);
}

Component* AudioEmitter::Clone(GameObject* newOwner)
{
    // The constructor gives the copy its own record. The clip is then assigned directly instead of
    // through SetAudioClip, which would do a lookup and raise the clip's timesSet count.
    auto* copy = new AudioEmitter(newOwner);
    copy->active = active;
    CopyStoredFields(settingFields, *this, *copy);
    copy->AudioClip = AudioClip;
    CopyStoredFields(routingFields, *this, *copy);
    copy->sound = sound;
    copy->soundClip = soundClip;
    return copy;
}

void AudioEmitter::RemoveFromOwner()
{
    if (owner != nullptr)
        owner->RemoveComponent<AudioEmitter>();
}

// ---- Stored form ----

void AudioEmitter::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(settingFields, *this, document, parent);
    WriteStoredFields(playbackFields, *this, document, parent);
    WriteXmlElement(document, parent, "AudioClip", AudioClip.empty() ? std::string("NULL") : AudioClip);
    WriteStoredFields(routingFields, *this, document, parent);
}

void AudioEmitter::Deserialize(tinyxml2::XMLElement* element)
{
    if (element == nullptr)
        return;
    // The level file writes every component's "Active"; the component reads it.
    ReadXmlBool(element, "Active", active);
    ReadStoredFields(settingFields, *this, element);
    ReadStoredFields(playbackFields, *this, element);
    // "NULL" turns back into an empty name. The sound itself is not looked up here; PlaySound does
    // that when soundClip differs from AudioClip.
    if (ReadXmlText(element, "AudioClip", AudioClip) && AudioClip == "NULL")
        AudioClip.clear();
    ReadStoredFields(routingFields, *this, element);
    // A file saved while the sound played has no channel behind it; left
    // set, IsPlaying would never clear and behaviours that wait for it
    // would never play again.
    IsPlaying = false;
    Pause = false;
}

// ---- Editor ----

void AudioEmitter::Inspect()
{
    ImGui::Checkbox("Audio Active", &active);
    InspectStoredFields(settingFields, *this);
    ImGui::InputFloat("volume", &Volume, 0.0f, 0.0f, "%f");
    Volume = std::clamp(Volume, 0.0f, 1.0f);
    ImGui::InputFloat("pitch", &Pitch, 0.0f, 0.0f, "%f");

    ImGui::Text("Audio Clip : %s", AudioClip.c_str());
    if (ImGui::Button("Select Audio clip"))
        ImGui::OpenPopup("select audio");
    if (ImGui::BeginPopup("select audio"))
    {
        if (AudioSystem* audio = AudioSystem::Get())
            for (const AudioSystem::SoundEntry& entry : audio->sounds)
                if (ImGui::Selectable(entry.name.c_str()))
                    SetAudioClip(entry.name);
        ImGui::EndPopup();
    }

    if (ImGui::Button("Play"))
        Play();
    // IsPlaying is tested again for each button, so after a click on Stop the Pause button is
    // already gone in the same frame.
    if (IsPlaying && ImGui::Button("Stop"))
        Stop();
    if (IsPlaying && ImGui::Button("Pause"))
        PauseClip();
}
