#pragma once
#include "audio/MixerTypes.h"

#include <cstdint>

// A handle to a channel group of a SoundMixer: a volume that scales every
// channel started in it. Groups hang under the mixer's master group and live
// until the mixer is released. An empty handle names no group; PlaySound takes
// it as the master group.
class MixerGroup
{
public:
    MixerGroup() = default;

    // Negative and non-finite volumes count as 0; above 1 amplifies.
    MixerResult SetVolume(float volume);
    // Stale: InvalidHandle and *volume = 0.
    MixerResult GetVolume(float* volume) const;

    bool IsValid() const;
    bool operator==(const MixerGroup& other) const = default;

private:
    friend class SoundMixer;
    MixerGroup(std::uint32_t mixer, std::uint32_t index, std::uint32_t generation)
        : mixer(mixer), index(index), generation(generation)
    {
    }
    std::uint32_t mixer = 0;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};
