#pragma once
#include "audio/MixerTypes.h"

#include <cstdint>

// A handle to a sound decoded by a SoundMixer. Copies are cheap; a handle
// whose sound was released, or whose mixer was released or destroyed, is stale
// and every call on it is a harmless InvalidHandle.
class MixerSound
{
public:
    MixerSound() = default;

    // Stops every channel playing the sound, then frees its samples.
    MixerResult Release();

    bool IsValid() const;
    // Sample frames, source rate in Hz, and 1 or 2 channels; 0 when stale.
    std::uint32_t GetFrames() const;
    int GetRate() const;
    int GetChannels() const;

    bool operator==(const MixerSound& other) const = default;

private:
    friend class SoundMixer;
    MixerSound(std::uint32_t mixer, std::uint32_t index, std::uint32_t generation)
        : mixer(mixer), index(index), generation(generation)
    {
    }
    std::uint32_t mixer = 0; // 0: no sound
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};
