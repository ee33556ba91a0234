// A WAV file decoded into the mixer, then played through a few blocks of the
// mix, at the pitch and volume extremes the mixer allows.
#include "../FuzzSupport.h"

#include "audio/MixerChannel.h"
#include "audio/MixerSound.h"
#include "audio/SoundMixer.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::EnterScratchGame(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "Data/Audio/Fuzzed.wav";
    fuzz::WriteInput(path, data, size);

    SoundMixer mixer;
    if (mixer.Init(4, MixerOutput::Manual) != MixerResult::Ok)
        fuzz::Fail("the mixer did not start");
    MixerSound sound;
    if (mixer.CreateSound(path, MixerLoopNormal, &sound) != MixerResult::Ok)
        return 0;
    if (sound.GetFrames() == 0 || (sound.GetChannels() != 1 && sound.GetChannels() != 2) || sound.GetRate() <= 0)
        fuzz::Fail("a decoded sound without frames, channels or rate");
    MixerChannel channel;
    if (mixer.PlaySound(sound, MixerGroup(), false, &channel) == MixerResult::Ok)
    {
        std::vector<float> out(2 * 512);
        mixer.Update();
        mixer.Render(out.data(), 512);
        channel.SetPitch(8.0f);
        mixer.Render(out.data(), 512);
    }
    mixer.Release();
    return 0;
}
