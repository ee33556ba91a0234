/*
 * Looks up a group slot by mixer id, index and generation on each call, then reads or sets its
 * volume. A new volume touches no voice here: the next Mix computes new target gains from it and
 * ramps towards them.
 */
#include "audio/MixerGroup.h"

#include "audio/SoundMixer.h"

MixerResult MixerGroup::SetVolume(float volume)
{
    SoundMixer* mixer = SoundMixer::FromId(this->mixer);
    auto* group = mixer != nullptr ? mixer->FindGroup(index, generation) : nullptr;
    if (group == nullptr)
        return MixerResult::InvalidHandle;
    // TargetGain reads this volume while mixing, possibly on the audio thread.
    SoundMixer::Lock lock(*mixer);
    group->volume = SoundMixer::SafeVolume(volume);
    return MixerResult::Ok;
}

MixerResult MixerGroup::GetVolume(float* volume) const
{
    if (volume == nullptr)
        return MixerResult::InvalidParam;
    SoundMixer* mixer = SoundMixer::FromId(this->mixer);
    auto* group = mixer != nullptr ? mixer->FindGroup(index, generation) : nullptr;
    *volume = group != nullptr ? group->volume : 0.0f;
    return group != nullptr ? MixerResult::Ok : MixerResult::InvalidHandle;
}

bool MixerGroup::IsValid() const
{
    SoundMixer* mixer = SoundMixer::FromId(this->mixer);
    return mixer != nullptr && mixer->FindGroup(index, generation) != nullptr;
}
