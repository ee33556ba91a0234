#pragma once
#include "audio/MixerTypes.h"

#include <cstdint>

// A handle to one playing voice of a SoundMixer, handed out by PlaySound.
// The handle goes stale when the voice ends (at the mixer's next Update),
// is stopped or stolen, or its sound or mixer is released; every call on a
// stale or empty handle is a harmless InvalidHandle, so game code may stop the
// music channel or set its loop count without checking first.
class MixerChannel
{
public:
    MixerChannel() = default;

    // The channel's own volume; the heard gain is channel x group x master.
    // Negative and non-finite volumes count as 0. Stale: *volume = 0.
    MixerResult SetVolume(float volume);
    MixerResult GetVolume(float* volume) const;
    // Playback-rate factor (1 is the clip's own pitch), kept within
    // [1/64, 64] so a channel always ends; non-finite gives 1.
    MixerResult SetPitch(float pitch);
    MixerResult GetPitch(float* pitch) const;
    // -1 loops forever, 0 plays the current pass to its end, n plays n more
    // passes. Takes effect at the next pass boundary.
    MixerResult SetLoopCount(int loops);
    MixerResult GetLoopCount(int* loops) const;
    // A paused channel gives silence, keeps its position and still counts as
    // playing.
    MixerResult SetPaused(bool paused);
    MixerResult GetPaused(bool* paused) const;
    MixerResult Stop();
    // True from PlaySound until the sound ends, the channel is stopped or
    // stolen, or its sound or mixer is released. Stale: *playing = false.
    MixerResult IsPlaying(bool* playing) const;
    bool IsPlaying() const;

    bool operator==(const MixerChannel& other) const = default;

private:
    friend class SoundMixer;
    struct Access;
    MixerChannel(std::uint32_t mixer, std::uint32_t index, std::uint32_t generation)
        : mixer(mixer), index(index), generation(generation)
    {
    }
    std::uint32_t mixer = 0;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};
