/*
 * Gives game code control of one voice through a handle of mixer id, slot index and generation.
 * Each call builds an Access, which finds the mixer, locks its device and then matches the voice,
 * and the lock lasts until the method returns. Setters store values in the voice that later mixing
 * reads. Getters refuse a null pointer before they lock anything, and give a neutral value when
 * the voice is gone.
 */
#include "audio/MixerChannel.h"

#include "audio/SoundMixer.h"

#include <optional>

// Every operation finds its voice under the device lock, since the mixing
// thread ends voices on its own.
struct MixerChannel::Access
{
    explicit Access(const MixerChannel& channel) : mixer(SoundMixer::FromId(channel.mixer))
    {
        // Without a mixer the lock stays empty and voice stays null, so callers need to test only
        // voice.
        if (mixer == nullptr)
            return;
        lock.emplace(*mixer);
        voice = mixer->FindVoice(channel.index, channel.generation);
    }
    SoundMixer* mixer;
    // Let go when the Access leaves scope, so a voice pointer must not be kept beyond it.
    std::optional<SoundMixer::Lock> lock;
    SoundMixer::Voice* voice = nullptr;
};

MixerResult MixerChannel::SetVolume(float volume)
{
    Access access(*this);
    auto* voice = access.voice;
    if (voice == nullptr)
        return MixerResult::InvalidHandle;
    voice->volume = SoundMixer::SafeVolume(volume);
    // A pending voice has not been heard yet, so its gain jumps to the new value. A playing one
    // keeps its gain here, and Mix ramps it to the new target.
    if (voice->state == SoundMixer::VoiceState::Pending)
        voice->gain = voice->target = access.mixer->TargetGain(*voice);
    return MixerResult::Ok;
}

MixerResult MixerChannel::GetVolume(float* volume) const
{
    if (volume == nullptr)
        return MixerResult::InvalidParam;
    Access access(*this);
    auto* voice = access.voice;
    *volume = voice != nullptr ? voice->volume : 0.0f;
    return voice != nullptr ? MixerResult::Ok : MixerResult::InvalidHandle;
}

MixerResult MixerChannel::SetPitch(float pitch)
{
    Access access(*this);
    auto* voice = access.voice;
    if (voice == nullptr)
        return MixerResult::InvalidHandle;
    voice->pitch = SoundMixer::SafePitch(pitch);
    return MixerResult::Ok;
}

MixerResult MixerChannel::GetPitch(float* pitch) const
{
    if (pitch == nullptr)
        return MixerResult::InvalidParam;
    Access access(*this);
    auto* voice = access.voice;
    *pitch = voice != nullptr ? voice->pitch : 0.0f;
    return voice != nullptr ? MixerResult::Ok : MixerResult::InvalidHandle;
}

MixerResult MixerChannel::SetLoopCount(int loops)
{
    Access access(*this);
    auto* voice = access.voice;
    if (voice == nullptr)
        return MixerResult::InvalidHandle;
    // The handle is checked first, so a stale handle with a bad count answers InvalidHandle.
    if (loops < -1)
        return MixerResult::InvalidParam;
    // Replaces the count instead of adding to it: with 3 passes left, setting 1 leaves one more
    // after the current pass.
    voice->loopsLeft = loops;
    return MixerResult::Ok;
}

MixerResult MixerChannel::GetLoopCount(int* loops) const
{
    if (loops == nullptr)
        return MixerResult::InvalidParam;
    Access access(*this);
    auto* voice = access.voice;
    *loops = voice != nullptr ? voice->loopsLeft : 0;
    return voice != nullptr ? MixerResult::Ok : MixerResult::InvalidHandle;
}

MixerResult MixerChannel::SetPaused(bool paused)
{
    Access access(*this);
    auto* voice = access.voice;
    if (voice == nullptr)
        return MixerResult::InvalidHandle;
    voice->paused = paused;
    return MixerResult::Ok;
}

MixerResult MixerChannel::GetPaused(bool* paused) const
{
    if (paused == nullptr)
        return MixerResult::InvalidParam;
    Access access(*this);
    auto* voice = access.voice;
    *paused = voice != nullptr && voice->paused;
    return voice != nullptr ? MixerResult::Ok : MixerResult::InvalidHandle;
}

MixerResult MixerChannel::Stop()
{
    Access access(*this);
    auto* voice = access.voice;
    if (voice == nullptr)
        return MixerResult::InvalidHandle;
    // Freeing raises the slot's generation, so a second Stop through this handle or a copy answers
    // InvalidHandle.
    access.mixer->FreeVoice(*voice);
    return MixerResult::Ok;
}

MixerResult MixerChannel::IsPlaying(bool* playing) const
{
    if (playing == nullptr)
        return MixerResult::InvalidParam;
    Access access(*this);
    auto* voice = access.voice;
    // A voice that has finished still resolves until Update frees it, and answers Ok with false.
    if (voice == nullptr)
    {
        *playing = false;
        return MixerResult::InvalidHandle;
    }
    *playing = voice->state == SoundMixer::VoiceState::Pending || voice->state == SoundMixer::VoiceState::Playing;
    return MixerResult::Ok;
}

bool MixerChannel::IsPlaying() const
{
    bool playing = false;
    // The result can be dropped, since a stale handle leaves playing false.
    IsPlaying(&playing);
    return playing;
}
