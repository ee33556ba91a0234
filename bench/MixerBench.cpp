// 32 voices looping one 44.1 kHz 16-bit tone (mono and stereo variants) into
// 44.1 kHz stereo float, mixed by our SoundMixer and by SDL_mixer 2.6 side by
// side in one run, block for block. Both run at 1/32 volume, so the sum never
// clips. SDL_mixer is driven the way SDL's audio thread drives it: its device
// is opened through the stand-in below, which keeps the mix callback that
// SDL_mixer hands over, and the benchmark calls that callback itself.
#include "audio/SoundMixer.h"

#include <benchmark/benchmark.h>

#ifdef HV_HAVE_SDL_MIXER
#include <SDL.h>
#include <SDL_mixer.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr int Rate = 44100;
constexpr int Voices = 32;
constexpr int Block = 1024; // output frames a callback
constexpr float VoiceVolume = 1.0f / Voices;

// One second of a 440 Hz tone, 16-bit at 44.1 kHz; the stereo variant has
// its right side a quarter period behind.
std::string ToneFile(int channels)
{
    const std::string file =
        (std::filesystem::temp_directory_path() / ("hv_mixer_bench_" + std::to_string(channels) + ".wav")).string();
    const int frames = Rate;
    const std::uint32_t bytes = static_cast<std::uint32_t>(frames * channels * 2);
    std::ofstream out(file, std::ios::binary);
    auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    put32(36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(static_cast<std::uint16_t>(channels));
    put32(Rate);
    put32(static_cast<std::uint32_t>(Rate * channels * 2));
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    out.write("data", 4);
    put32(bytes);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
        {
            const double phase = 2.0 * M_PI * 440.0 * i / Rate - c * M_PI / 2.0;
            put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(12000.0 * std::sin(phase)))));
        }
    return file;
}

class OurMix
{
public:
    explicit OurMix(int channels)
    {
        mixer.Init(Voices, MixerOutput::Manual, Rate);
        mixer.CreateSound(ToneFile(channels), MixerLoopNormal, &sound);
        for (int i = 0; i < Voices; ++i)
        {
            MixerChannel channel;
            mixer.PlaySound(sound, MixerGroup(), false, &channel);
            channel.SetVolume(VoiceVolume);
        }
        mixer.Update();
    }

    void Mix(float* out) { mixer.Render(out, Block); }

private:
    SoundMixer mixer;
    MixerSound sound;
};

using Clock = std::chrono::steady_clock;

// Output seconds mixed per second spent mixing: above 1 keeps up with a device.
double RealTimeFactor(Clock::duration spent, double blocks)
{
    const double seconds = std::chrono::duration<double>(spent).count();
    return seconds > 0.0 ? blocks * Block / Rate / seconds : 0.0;
}

void OurMixer(benchmark::State& state)
{
    OurMix ours(static_cast<int>(state.range(0)));
    std::vector<float> out(2 * Block);
    Clock::duration spent{};
    for (auto _ : state)
    {
        const auto start = Clock::now();
        ours.Mix(out.data());
        spent += Clock::now() - start;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime_factor"] = RealTimeFactor(spent, static_cast<double>(state.iterations()));
}
BENCHMARK(OurMixer)->ArgName("channels")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
} // namespace

#ifdef HV_HAVE_SDL_MIXER
// ---- The stand-in audio device ----
// Defined in the executable, these take the place of SDL's own device calls
// for SDL_mixer: no thread is started, and the callback is kept for the
// benchmark to call.
namespace
{
SDL_AudioCallback standInCallback = nullptr;
void* standInUser = nullptr;
}

extern "C" {
SDL_AudioDeviceID SDL_OpenAudioDevice(const char*, int, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int)
{
    standInCallback = desired->callback;
    standInUser = desired->userdata;
    if (obtained != nullptr)
    {
        *obtained = *desired;
        obtained->silence = 0;
        obtained->size = static_cast<Uint32>(desired->samples) * desired->channels * SDL_AUDIO_BITSIZE(desired->format) / 8;
    }
    return 1;
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID, int) {}
void SDL_LockAudioDevice(SDL_AudioDeviceID) {}
void SDL_UnlockAudioDevice(SDL_AudioDeviceID) {}
void SDL_CloseAudioDevice(SDL_AudioDeviceID) { standInCallback = nullptr; }
}

namespace
{
bool OpenSdlMixer()
{
    static const bool open = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        return Mix_OpenAudioDevice(Rate, AUDIO_F32SYS, 2, Block, nullptr, 0) == 0 && standInCallback != nullptr;
    }();
    return open;
}

class SdlMix
{
public:
    explicit SdlMix(int channels)
    {
        Mix_AllocateChannels(Voices);
        chunk = Mix_LoadWAV(ToneFile(channels).c_str());
        for (int i = 0; i < Voices && chunk != nullptr; ++i)
            Mix_PlayChannel(i, chunk, -1);
        Mix_Volume(-1, MIX_MAX_VOLUME / Voices);
    }
    ~SdlMix()
    {
        Mix_HaltChannel(-1);
        if (chunk != nullptr)
            Mix_FreeChunk(chunk);
    }
    SdlMix(const SdlMix&) = delete;
    SdlMix& operator=(const SdlMix&) = delete;

    bool Ready() const { return chunk != nullptr; }
    void Mix(float* out)
    {
        standInCallback(standInUser, reinterpret_cast<Uint8*>(out), static_cast<int>(2 * Block * sizeof(float)));
    }

private:
    Mix_Chunk* chunk = nullptr;
};

// "ratio" is our time over SDL_mixer's for the same blocks.
void MixerOverSdlMixer(benchmark::State& state)
{
    if (!OpenSdlMixer())
    {
        state.SkipWithError("SDL_mixer did not open its device");
        return;
    }
    const int channels = static_cast<int>(state.range(0));
    OurMix ours(channels);
    SdlMix theirs(channels);
    if (!theirs.Ready())
    {
        state.SkipWithError("SDL_mixer did not load the tone");
        return;
    }
    std::vector<float> ourOut(2 * Block), theirOut(2 * Block);
    Clock::duration ourTime{}, theirTime{};
    for (auto _ : state)
    {
        const auto start = Clock::now();
        ours.Mix(ourOut.data());
        const auto middle = Clock::now();
        theirs.Mix(theirOut.data());
        const auto end = Clock::now();
        ourTime += middle - start;
        theirTime += end - middle;
        benchmark::DoNotOptimize(ourOut.data());
        benchmark::DoNotOptimize(theirOut.data());
    }
    // Both mix the same signal, so the last blocks should agree.
    float difference = 0.0f, peak = 0.0f;
    for (std::size_t i = 0; i < ourOut.size(); ++i)
    {
        difference = std::max(difference, std::fabs(ourOut[i] - theirOut[i]));
        peak = std::max(peak, std::fabs(ourOut[i]));
    }
    state.counters["peak"] = peak;
    state.counters["peak_difference"] = difference;
    const double blocks = static_cast<double>(state.iterations());
    state.counters["ours_rtf"] = RealTimeFactor(ourTime, blocks);
    state.counters["sdl_mixer_rtf"] = RealTimeFactor(theirTime, blocks);
    const double theirs_s = std::chrono::duration<double>(theirTime).count();
    state.counters["ratio"] = theirs_s > 0.0 ? std::chrono::duration<double>(ourTime).count() / theirs_s : 0.0;
}
BENCHMARK(MixerOverSdlMixer)->ArgName("channels")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
} // namespace
#endif
