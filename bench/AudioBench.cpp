// The mixer's real-time factor: seconds of stereo output mixed per second of
// CPU, for a growing number of voices. Sources are 44.1 kHz so the resampling
// path always runs; pitches and volumes vary over six groups.
#include "audio/SoundMixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
// One second of a 440 Hz tone as a mono 16-bit WAV at 44.1 kHz.
std::string ToneFile()
{
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "hv_bench_tone.wav").string();
        const int rate = 44100, frames = 44100;
        std::ofstream out(file, std::ios::binary);
        auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        put32(36 + frames * 2);
        out.write("WAVEfmt ", 8);
        put32(16);
        put16(1);
        put16(1);
        put32(rate);
        put32(rate * 2);
        put16(2);
        put16(16);
        out.write("data", 4);
        put32(frames * 2);
        for (int i = 0; i < frames; ++i)
            put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
        return file;
    }();
    return path;
}

void BM_MixerRealTimeFactor(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    SoundMixer mixer;
    mixer.Init(voices, MixerOutput::Manual);
    MixerSound sound;
    mixer.CreateSound(ToneFile(), MixerLoopNormal, &sound);
    std::vector<MixerGroup> groups(6);
    for (std::size_t i = 0; i < groups.size(); ++i)
    {
        mixer.CreateChannelGroup("group" + std::to_string(i), &groups[i]);
        groups[i].SetVolume(0.5f + 0.1f * static_cast<float>(i));
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<float> pitch(0.5f, 2.0f), volume(0.1f, 1.0f);
    for (int i = 0; i < voices; ++i)
    {
        MixerChannel channel;
        mixer.PlaySound(sound, groups[static_cast<std::size_t>(i) % groups.size()], false, &channel);
        channel.SetPitch(pitch(random));
        channel.SetVolume(volume(random));
    }
    mixer.Update();

    constexpr int block = 1024;
    std::vector<float> out(2 * block);
    for (auto _ : state)
    {
        mixer.Render(out.data(), block);
        benchmark::DoNotOptimize(out.data());
    }
    // Output seconds per wall second: above 1 keeps up with a real device.
    state.counters["realtime_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * block / mixer.GetOutputRate(), benchmark::Counter::kIsRate);
    state.counters["voices"] = mixer.GetBusyVoiceCount();
}
BENCHMARK(BM_MixerRealTimeFactor)->Arg(8)->Arg(32)->Arg(100)->Unit(benchmark::kMicrosecond);
}
