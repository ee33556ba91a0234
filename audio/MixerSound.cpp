/*
 * Answers questions about a decoded sound and releases it, looking its slot up again by mixer id,
 * index and generation on each call.
 */
#include "audio/MixerSound.h"

#include "audio/SoundMixer.h"

MixerResult MixerSound::Release()
{
    SoundMixer* mixer = SoundMixer::FromId(this->mixer);
    if (mixer == nullptr || mixer->FindSound(index, generation) == nullptr)
        return MixerResult::InvalidHandle;
    {
        // Voices playing the sound stop before its samples go.
        SoundMixer::Lock lock(*mixer);
        // Finished voices are freed too, since they still point at the samples. Comparing the
        // index alone is enough, because CreateSound appends a slot for each sound and does not
        // reuse old ones.
        for (auto& voice : mixer->voices)
            if (voice.state != SoundMixer::VoiceState::Free && voice.soundIndex == index)
                mixer->FreeVoice(voice);
    }
    auto& slot = mixer->sounds[index];
    // No voice points at the data any more, so it can go outside the lock.
    slot.data.reset();
    // Makes the remaining copies of the handle stale.
    ++slot.generation;
    return MixerResult::Ok;
}

bool MixerSound::IsValid() const
{
    SoundMixer* mixer = SoundMixer::FromId(this->mixer);
    return mixer != nullptr && mixer->FindSound(index, generation) != nullptr;
}

std::uint32_t MixerSound::GetFrames() const
{
    SoundMixer* mixer = SoundMixer::FromId(this->mixer);
    const auto* data = mixer != nullptr ? mixer->FindSound(index, generation) : nullptr;
    return data != nullptr ? data->frames : 0;
}

int MixerSound::GetRate() const
{
    SoundMixer* mixer = SoundMixer::FromId(this->mixer);
    const auto* data = mixer != nullptr ? mixer->FindSound(index, generation) : nullptr;
    return data != nullptr ? data->rate : 0;
}

int MixerSound::GetChannels() const
{
    SoundMixer* mixer = SoundMixer::FromId(this->mixer);
    const auto* data = mixer != nullptr ? mixer->FindSound(index, generation) : nullptr;
    return data != nullptr ? data->channels : 0;
}
