#pragma once
#include "audio/MixerSound.h"
#include "scene/Component.h"

#include <string>

// The component through which an object plays one sound effect at a time:
// a clip from the audio service's sound table, played on a slot of its
// channel group with the volume, pitch and loop setting it holds. IsPlaying
// and Ended mirror its channel; AudioSystem::Update keeps them current, so a
// sound that ends on its own reads as ended from the next frame.
class AudioEmitter : public Component
{
public:
    // Not muted, not looping, volume 1, pitch 1, no clip, group "default".
    // Registers with the audio service and its group when the service exists.
    explicit AudioEmitter(GameObject* owner);
    // Stops its sound and drops its record.
    ~AudioEmitter() override;
    AudioEmitter(const AudioEmitter&) = delete;
    AudioEmitter& operator=(const AudioEmitter&) = delete;

    // Stops a playing sound, then selects the clip; a name not in the sound
    // table is logged and the emitter then plays nothing.
    void SetAudioClip(const std::string& name);
    // Starts the clip from its beginning (a playing or paused sound restarts).
    void Play();
    // SetAudioClip then Play: how behaviours play effects.
    void PlayAudioClip(const std::string& name);
    // Frees the channel; Ended stays as it was.
    void Stop();
    // Only while playing: silences the channel and keeps its slot. There is no
    // resume: Play starts the clip again.
    void PauseClip();
    // Stored, and applied at once to a channel the emitter holds.
    void SetPitch(float pitch);
    void SetVolume(float volume);
    void SetLoop(bool loop);

    // A new emitter on newOwner with this one's settings (not its playback).
    Component* Clone(GameObject* newOwner) override;
    // Appends "Mute", "Loop", "PlayOnAwake", "Volume", "Pitch", "Pause",
    // "IsPlaying", "Ended", "AudioClip" ("NULL" for none) and "ChannelGroup".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    // Reads what Serialize writes (and "Active"); starts nothing. A stored
    // playing or paused state is not restored: no channel exists for it.
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    bool Mute = false;        // stored and shown; playback does not consult it
    bool Loop = false;
    bool PlayOnAwake = false; // stored and shown; starts nothing
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Pause = false;
    bool IsPlaying = false;
    bool Ended = false;
    std::string AudioClip;
    std::string ChannelGroup = "default";

    // The clip's sound, looked up by AudioSystem::CreateFmodSound, and the
    // clip name it was looked up for (an emitter read from a file has none yet).
    MixerSound sound;
    std::string soundClip;
};
