// The sound mixer in manual output: exact samples, timing by frame count.
#include "AudioTestSupport.h"

#include "audio/SoundMixer.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
class MixerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(mixer.Init(8, MixerOutput::Manual), MixerResult::Ok); }

    MixerSound Load(const std::string& name, int frames, std::int16_t value = 16384, int rate = 48000,
                    unsigned mode = MixerLoopOff)
    {
        WriteConstantWav(folder.path + name, frames, value, rate);
        MixerSound sound;
        EXPECT_EQ(mixer.CreateSound(folder.path + name, mode, &sound), MixerResult::Ok);
        return sound;
    }

    MixerChannel Play(MixerSound sound, MixerGroup group = MixerGroup())
    {
        MixerChannel channel;
        EXPECT_EQ(mixer.PlaySound(sound, group, false, &channel), MixerResult::Ok);
        return channel;
    }

    std::vector<float> Render(int frames)
    {
        std::vector<float> out(static_cast<std::size_t>(2 * frames), -9.0f);
        mixer.Render(out.data(), frames);
        return out;
    }

    // Renders until the left side falls silent; the frames that sounded.
    int SoundingFrames(int limit = 100000)
    {
        int frames = 0;
        while (frames < limit)
        {
            const std::vector<float> out = Render(1);
            if (out[0] == 0.0f)
                break;
            ++frames;
        }
        return frames;
    }

    TempFolder folder;
    SoundMixer mixer;
};

TEST_F(MixerTest, GainIsChannelTimesGroupAndMusicIgnoresEffectGroups)
{
    MixerSound sound = Load("half.wav", 4800);
    MixerGroup effects;
    ASSERT_EQ(mixer.CreateChannelGroup("effects", &effects), MixerResult::Ok);
    effects.SetVolume(0.8f);

    MixerChannel effect = Play(sound, effects);
    effect.SetVolume(0.5f);
    mixer.Update();
    std::vector<float> out = Render(16);
    EXPECT_NEAR(out[0], 0.2f, 1e-6f);
    EXPECT_NEAR(out[31], 0.2f, 1e-6f);
    effect.Stop();

    MixerChannel music = Play(sound); // master group
    music.SetVolume(0.5f);
    mixer.Update();
    effects.SetVolume(0.1f);
    out = Render(128);
    EXPECT_NEAR(out[0], 0.25f, 1e-6f);
    EXPECT_NEAR(out[255], 0.25f, 1e-6f);

    // A group change after the start is ramped (no jump from 0.05 to 0.5 on
    // top of the music's 0.25), then holds.
    effect = Play(sound, effects);
    mixer.Update();
    EXPECT_NEAR(Render(1)[0], 0.30f, 1e-6f);
    effects.SetVolume(1.0f);
    out = Render(128);
    EXPECT_GT(out[0], 0.30f);
    EXPECT_LT(out[0], 0.32f);
    EXPECT_NEAR(out[254], 0.75f, 1e-6f);
}

TEST_F(MixerTest, StereoSourcesKeepTheirSidesAndMonoFeedsBoth)
{
    WriteWav(folder.path + "stereo.wav", 48000, 2, {16384, -8192, 16384, -8192, 16384, -8192});
    MixerSound stereo;
    ASSERT_EQ(mixer.CreateSound(folder.path + "stereo.wav", MixerLoopOff, &stereo), MixerResult::Ok);
    EXPECT_EQ(stereo.GetChannels(), 2);
    EXPECT_EQ(stereo.GetFrames(), 3u);
    Play(stereo);
    mixer.Update();
    const std::vector<float> out = Render(4);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -0.25f);
    EXPECT_FLOAT_EQ(out[4], 0.5f);
    EXPECT_FLOAT_EQ(out[6], 0.0f);
}

TEST_F(MixerTest, LengthFollowsPitchAndSourceRate)
{
    struct Case
    {
        const char* name;
        int frames;
        int rate;
        float pitch;
        int expected;
    };
    const Case cases[] = {
        {"same rate", 4800, 48000, 1.0f, 4800},
        {"pitch 2 halves the length", 4800, 48000, 2.0f, 2400},
        {"pitch 0.5 doubles it", 1200, 48000, 0.5f, 2400},
        {"24 kHz clip resampled to 48 kHz", 2400, 24000, 1.0f, 4800},
        {"44.1 kHz clip", 4410, 44100, 1.0f, 4800},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MixerChannel channel = Play(Load(std::string(c.name) + ".wav", c.frames, 16384, c.rate));
        channel.SetPitch(c.pitch);
        mixer.Update();
        EXPECT_NEAR(SoundingFrames(), c.expected, 1);
        EXPECT_FALSE(channel.IsPlaying());
        mixer.Update();
    }
}

TEST_F(MixerTest, LoopCountsDecideThePasses)
{
    MixerSound sound = Load("loop.wav", 4800, 16384, 48000, MixerLoopNormal);

    // A loop-normal sound loops for ever until told otherwise.
    MixerChannel forever = Play(sound);
    int loops = 0;
    forever.GetLoopCount(&loops);
    EXPECT_EQ(loops, -1);
    mixer.Update();
    Render(3 * 4800);
    EXPECT_TRUE(forever.IsPlaying());
    Render(100); // into pass 4
    EXPECT_EQ(forever.SetLoopCount(0), MixerResult::Ok);
    EXPECT_EQ(SoundingFrames(), 4800 - 100);
    EXPECT_FALSE(forever.IsPlaying());
    mixer.Update();

    MixerChannel twice = Play(sound);
    twice.SetLoopCount(1);
    mixer.Update();
    EXPECT_EQ(SoundingFrames(), 2 * 4800);

    MixerSound once = Load("once.wav", 4800, 16384, 48000, MixerLoopOff);
    MixerChannel single = Play(once);
    single.GetLoopCount(&loops);
    EXPECT_EQ(loops, 0);
    mixer.Update();
    EXPECT_EQ(SoundingFrames(), 4800);
}

TEST_F(MixerTest, PauseGivesZerosWithoutAdvancing)
{
    MixerChannel channel = Play(Load("pause.wav", 4800));
    mixer.Update();
    Render(1000);
    channel.SetPaused(true);
    const std::vector<float> paused = Render(2000);
    for (float sample : paused)
        ASSERT_EQ(sample, 0.0f);
    EXPECT_TRUE(channel.IsPlaying()); // a paused channel still counts as playing
    mixer.Update();
    EXPECT_TRUE(channel.IsPlaying());
    channel.SetPaused(false);
    EXPECT_EQ(SoundingFrames(), 3800);
}

TEST_F(MixerTest, StartWaitsForUpdateSoSettingsApplyFromTheFirstSample)
{
    MixerChannel channel = Play(Load("late.wav", 4800));
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_EQ(Render(8)[0], 0.0f);
    channel.SetVolume(0.25f);
    mixer.Update();
    EXPECT_NEAR(Render(1)[0], 0.125f, 1e-6f);
}

TEST_F(MixerTest, StopAndReleaseEndTheVoiceAndLeaveStaleHandles)
{
    MixerSound sound = Load("stop.wav", 48000);
    MixerChannel stopped = Play(sound);
    mixer.Update();
    EXPECT_EQ(stopped.Stop(), MixerResult::Ok);
    EXPECT_FALSE(stopped.IsPlaying());
    EXPECT_EQ(Render(4)[0], 0.0f);
    EXPECT_EQ(stopped.Stop(), MixerResult::InvalidHandle);

    MixerChannel playing = Play(sound);
    mixer.Update();
    EXPECT_EQ(sound.Release(), MixerResult::Ok);
    EXPECT_FALSE(playing.IsPlaying());
    EXPECT_FALSE(sound.IsValid());
    EXPECT_EQ(Render(4)[0], 0.0f);
    MixerChannel none;
    EXPECT_EQ(mixer.PlaySound(sound, MixerGroup(), false, &none), MixerResult::InvalidHandle);

    // A stale channel answers every call harmlessly.
    float volume = 1.0f;
    bool flag = true;
    EXPECT_EQ(playing.SetVolume(1.0f), MixerResult::InvalidHandle);
    EXPECT_EQ(playing.GetVolume(&volume), MixerResult::InvalidHandle);
    EXPECT_EQ(volume, 0.0f);
    EXPECT_EQ(playing.SetLoopCount(0), MixerResult::InvalidHandle);
    EXPECT_EQ(playing.SetPaused(true), MixerResult::InvalidHandle);
    EXPECT_EQ(playing.IsPlaying(&flag), MixerResult::InvalidHandle);
    EXPECT_FALSE(flag);
    EXPECT_EQ(MixerChannel().Stop(), MixerResult::InvalidHandle);
}

TEST(MixerLifetime, HandlesOutliveTheMixerHarmlessly)
{
    TempFolder folder;
    WriteConstantWav(folder.path + "a.wav", 4800);
    MixerChannel channel;
    MixerSound sound;
    MixerGroup group;
    {
        SoundMixer mixer;
        ASSERT_EQ(mixer.Init(4, MixerOutput::Manual), MixerResult::Ok);
        ASSERT_EQ(mixer.CreateSound(folder.path + "a.wav", MixerLoopNormal, &sound), MixerResult::Ok);
        ASSERT_EQ(mixer.CreateChannelGroup("g", &group), MixerResult::Ok);
        ASSERT_EQ(mixer.PlaySound(sound, group, false, &channel), MixerResult::Ok);
        mixer.Update();
        EXPECT_EQ(mixer.Release(), MixerResult::Ok);
        EXPECT_FALSE(channel.IsPlaying());
        EXPECT_EQ(channel.SetLoopCount(0), MixerResult::InvalidHandle);
        EXPECT_EQ(group.SetVolume(0.5f), MixerResult::InvalidHandle);
        EXPECT_EQ(mixer.Update(), MixerResult::NotInitialized);
    }
    EXPECT_EQ(channel.Stop(), MixerResult::InvalidHandle);
    EXPECT_EQ(sound.Release(), MixerResult::InvalidHandle);
    EXPECT_EQ(group.SetVolume(1.0f), MixerResult::InvalidHandle);
}

TEST_F(MixerTest, SumIsClampedToFullScale)
{
    MixerSound loud = Load("loud.wav", 4800, 26214); // 0.8
    Play(loud);
    Play(loud);
    mixer.Update();
    EXPECT_FLOAT_EQ(Render(1)[0], 1.0f);
    mixer.Release();
}

TEST_F(MixerTest, NonFiniteSettingsNeverReachTheOutput)
{
    MixerSound sound = Load("nan.wav", 4800);
    MixerChannel channel = Play(sound);
    channel.SetVolume(std::nanf(""));
    channel.SetPitch(std::nanf(""));
    mixer.Update();
    EXPECT_EQ(Render(1)[0], 0.0f);
    float pitch = 0.0f;
    channel.GetPitch(&pitch);
    EXPECT_EQ(pitch, 1.0f);
    channel.SetPitch(-3.0f); // held at the lowest pitch, so it still ends
    channel.GetPitch(&pitch);
    EXPECT_FLOAT_EQ(pitch, 1.0f / 64.0f);
}

TEST_F(MixerTest, BusyVoicesAreStolenOldestOnceOutsideMasterFirst)
{
    MixerSound sound = Load("steal.wav", 48000);
    MixerGroup effects;
    mixer.CreateChannelGroup("effects", &effects);

    MixerChannel music = Play(sound);                 // master group, oldest
    MixerChannel looping = Play(sound, effects);      // loops for ever
    std::vector<MixerChannel> once;
    for (int i = 0; i < 6; ++i)
    {
        once.push_back(Play(sound, effects));
        once.back().SetLoopCount(0);
    }
    looping.SetLoopCount(-1);
    mixer.Update();
    EXPECT_EQ(mixer.GetBusyVoiceCount(), 8);

    MixerChannel extra = Play(sound, effects);
    EXPECT_TRUE(extra.IsPlaying());
    EXPECT_FALSE(once[0].IsPlaying()); // the oldest one-shot gave way
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_EQ(mixer.GetBusyVoiceCount(), 8);

    // With only music and loops left, the oldest voice goes.
    for (std::size_t i = 1; i < once.size(); ++i)
        once[i].SetLoopCount(-1);
    extra.SetLoopCount(-1);
    MixerChannel last = Play(sound, effects);
    EXPECT_TRUE(last.IsPlaying());
    EXPECT_FALSE(music.IsPlaying());
}

TEST(MixerFiles, UnreadableFilesAreRefused)
{
    TempFolder folder;
    SoundMixer mixer;
    ASSERT_EQ(mixer.Init(4, MixerOutput::Manual), MixerResult::Ok);
    std::vector<std::uint8_t> good = WavBytes(22050, 1, 16, std::vector<std::uint8_t>(400, 0x10));
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 30);
    std::vector<std::uint8_t> empty = WavBytes(22050, 1, 16, {});
    std::vector<std::uint8_t> oddFormat = WavBytes(22050, 1, 16, std::vector<std::uint8_t>(400, 0), 0x55);
    WriteBytes(folder.path + "truncated.wav", truncated);
    WriteBytes(folder.path + "empty.wav", empty);
    WriteBytes(folder.path + "mp3inwav.wav", oddFormat);
    WriteText(folder.path + "text.wav", "this is not a sound");

    struct Case
    {
        const char* name;
        MixerResult expected;
    };
    const Case cases[] = {
        {"missing.wav", MixerResult::FileNotFound}, {"truncated.wav", MixerResult::BadFormat},
        {"empty.wav", MixerResult::BadFormat},      {"mp3inwav.wav", MixerResult::BadFormat},
        {"text.wav", MixerResult::BadFormat},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MixerSound sound;
        EXPECT_EQ(mixer.CreateSound(folder.path + c.name, MixerLoopOff, &sound), c.expected);
        EXPECT_FALSE(sound.IsValid());
    }

    // Other sample formats are converted to 16 bits at their own rate.
    std::vector<std::uint8_t> eightBit(100, 0xC0); // unsigned 8-bit: +0.5
    WriteBytes(folder.path + "u8.wav", WavBytes(11025, 1, 8, eightBit));
    MixerSound sound;
    ASSERT_EQ(mixer.CreateSound(folder.path + "u8.wav", MixerLoopOff, &sound), MixerResult::Ok);
    EXPECT_EQ(sound.GetFrames(), 100u);
    EXPECT_EQ(sound.GetRate(), 11025);
}

// A chunk size is a claim the file must back: the decoder allocates what a
// chunk says it holds before reading it.
TEST(MixerFiles, ChunkSizesBeyondTheFileCostNoMore)
{
    TempFolder folder;
    SoundMixer mixer;
    ASSERT_EQ(mixer.Init(4, MixerOutput::Manual), MixerResult::Ok);
    const std::vector<std::uint8_t> good = WavBytes(22050, 1, 16, std::vector<std::uint8_t>(400, 0x10));
    const auto claim = [&](std::size_t sizeField, std::uint32_t size) {
        std::vector<std::uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[sizeField + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
        return bytes;
    };
    WriteBytes(folder.path + "streamed.wav", claim(40, 0xFFFFFFFFu));
    WriteBytes(folder.path + "huge-fmt.wav", claim(16, 0xFFFFFF00u));
    WriteBytes(folder.path + "long-fmt.wav", claim(16, 500));

    struct Case
    {
        std::string path;
        MixerResult expected;
        std::uint32_t frames;
    };
    const Case cases[] = {
        // The data chunk is read as far as the file goes.
        {folder.path + "streamed.wav", MixerResult::Ok, 200},
        {"tests/data/fuzz-regressions/wav/data-chunk-claims-4GB.wav", MixerResult::Ok, 451},
        // Without the RIFF header too: 137 bytes of 8-byte stereo frames.
        {"tests/data/fuzz-regressions/wav/no-riff-header-data-claims-4GB.wav", MixerResult::Ok, 17},
        // A format chunk that runs past the end leaves nothing to trust.
        {folder.path + "huge-fmt.wav", MixerResult::BadFormat, 0},
        {folder.path + "long-fmt.wav", MixerResult::BadFormat, 0},
        // Chunk padding that runs past the end is the end of the chunks.
        {"tests/data/fuzz-regressions/wav/odd-chunk-padded-past-the-end.wav", MixerResult::BadFormat, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        MixerSound sound;
        EXPECT_EQ(mixer.CreateSound(c.path, MixerLoopOff, &sound), c.expected);
        EXPECT_EQ(sound.GetFrames(), c.frames);
    }
}

namespace
{
// Polls until done() holds, for at most a minute: the tests below wait for
// what the audio thread does, never for a time it should take.
template <typename Done>
bool WaitFor(Done done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The largest magnitude among the float samples SDL's disk driver has written so far.
float DevicePeak(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    float peak = 0.0f;
    float sample = 0.0f;
    while (file.read(reinterpret_cast<char*>(&sample), sizeof sample))
        peak = std::max(peak, std::fabs(sample));
    return peak;
}
}

// Stepped output: only the seconds given to Update move the voices, a part of
// a frame carried over to the next call, so the wall clock never ends a sound.
TEST(MixerStepped, VoicesAdvanceOnlyByTheSecondsGiven)
{
    struct Case
    {
        const char* name;
        double step;      // seconds a call
        int stillPlaying; // calls after which the 4800-frame clip still sounds
        int ended;        // calls after which it has ended
    };
    const Case cases[] = {
        {"frames of 1/64 s (750 output frames)", 1.0 / 64.0, 6, 7},
        {"steps of under one output frame", 1e-5, 9990, 10010},
    };
    TempFolder folder;
    WriteConstantWav(folder.path + "clip.wav", 4800); // 0.1 s
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SoundMixer mixer;
        ASSERT_EQ(mixer.Init(8, MixerOutput::Stepped), MixerResult::Ok);
        EXPECT_EQ(mixer.GetOutput(), MixerOutput::Stepped);
        EXPECT_EQ(mixer.GetOutputError(), "");
        MixerSound sound;
        ASSERT_EQ(mixer.CreateSound(folder.path + "clip.wav", MixerLoopOff, &sound), MixerResult::Ok);
        MixerChannel channel;
        ASSERT_EQ(mixer.PlaySound(sound, MixerGroup(), false, &channel), MixerResult::Ok);
        mixer.Update(); // starts it
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        mixer.Update();
        mixer.Update(std::nan(""));
        mixer.Update(-1.0);
        mixer.Update(std::numeric_limits<double>::infinity());
        ASSERT_TRUE(channel.IsPlaying()) << "the wall clock and unusable steps move nothing";
        int calls = 0;
        for (; calls < c.stillPlaying; ++calls)
            mixer.Update(c.step);
        EXPECT_TRUE(channel.IsPlaying());
        for (; calls < c.ended; ++calls)
            mixer.Update(c.step);
        EXPECT_FALSE(channel.IsPlaying());
    }
}

// The real output path: SDL's dummy driver, and a machine with no driver at all.
TEST(MixerDevice, OpensTheDeviceOrRunsSilent)
{
    TempFolder folder;
    WriteConstantWav(folder.path + "short.wav", 2400, 16384, 48000); // 50 ms
    for (const char* driver : {"dummy", "no_such_driver"})
    {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        SoundMixer mixer;
        ASSERT_EQ(mixer.Init(8, MixerOutput::Device), MixerResult::Ok);
        const bool device = std::string(driver) == "dummy";
        EXPECT_EQ(mixer.GetOutput(), device ? MixerOutput::Device : MixerOutput::Silent);
        EXPECT_EQ(mixer.GetOutputError().empty(), device);

        MixerSound sound;
        ASSERT_EQ(mixer.CreateSound(folder.path + "short.wav", MixerLoopOff, &sound), MixerResult::Ok);
        MixerChannel channel;
        ASSERT_EQ(mixer.PlaySound(sound, MixerGroup(), false, &channel), MixerResult::Ok);
        // Either way the sound ends, so its slot comes free; a loaded machine
        // may take far longer than its 50 ms, so only the end is waited for.
        const bool ended = WaitFor([&] {
            mixer.Update();
            return !channel.IsPlaying();
        });
        EXPECT_TRUE(ended);
        EXPECT_EQ(mixer.Release(), MixerResult::Ok);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The callback path by content: SDL's disk driver writes what the mixer made.
TEST(MixerDevice, CallbackMixesTheChannelsIntoTheDevice)
{
    TempFolder folder;
    WriteConstantWav(folder.path + "loop.wav", 4800, 16384, 48000);
    const std::string output = folder.path + "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1); // ms per buffer: fast, yet a small file
    {
        SoundMixer mixer;
        ASSERT_EQ(mixer.Init(8, MixerOutput::Device), MixerResult::Ok);
        ASSERT_EQ(mixer.GetOutput(), MixerOutput::Device) << mixer.GetOutputError();
        MixerSound sound;
        ASSERT_EQ(mixer.CreateSound(folder.path + "loop.wav", MixerLoopNormal, &sound), MixerResult::Ok);
        MixerGroup group;
        mixer.CreateChannelGroup("effects", &group);
        group.SetVolume(0.8f);
        MixerChannel channel;
        mixer.PlaySound(sound, group, false, &channel);
        channel.SetVolume(0.5f);
        mixer.Update();
        // The audio thread writes when it is scheduled: wait until the file
        // holds the sound at its full gain (past the start's ramp).
        WaitFor([&] { return DevicePeak(output) >= 0.2f - 1e-6f; });
        mixer.Release();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    EXPECT_NEAR(DevicePeak(output), 0.2f, 1e-6f);
}

// ---- Mixing paths ----

// The mix of voices at the output's rate and pitch 1, frame by frame as a
// voice plays: each frame first steps the gain ramp, then adds sample x gain;
// the clip wraps or ends after its last frame. The mixer must give this to
// within a part in a million whatever its block sizes and ramps.
struct ReferenceVoice
{
    std::vector<std::int16_t> samples;
    int channels;
    int loops; // -1 for ever
    std::size_t position = 0;
    float gain = 0.0f, target = 0.0f, step = 0.0f;
    bool ended = false;

    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }

    void SetTarget(float gainNow)
    {
        if (gainNow != target)
        {
            target = gainNow;
            step = (gainNow - gain) / 64.0f;
        }
    }

    void AddTo(std::vector<double>& out, std::size_t first, std::size_t frames)
    {
        for (std::size_t f = first; f < first + frames && !ended; ++f)
        {
            if (gain != target)
            {
                gain += step;
                if ((step > 0.0f && gain > target) || (step < 0.0f && gain < target) || step == 0.0f)
                    gain = target;
            }
            const std::size_t right = channels == 2 ? 1 : 0;
            out[2 * f] += samples[position * channels] / 32768.0 * gain;
            out[2 * f + 1] += samples[position * channels + right] / 32768.0 * gain;
            if (++position == Frames())
            {
                position = 0;
                if (loops == 0)
                    ended = true;
                else if (loops > 0)
                    --loops;
            }
        }
    }
};

TEST_F(MixerTest, VoicesAtTheOutputRateMixAsTheFrameByFrameReference)
{
    std::uint32_t seed = 99;
    auto noise = [&](std::size_t count) {
        std::vector<std::int16_t> samples(count);
        for (std::int16_t& sample : samples)
        {
            seed = seed * 1664525u + 1013904223u;
            sample = static_cast<std::int16_t>(static_cast<int>(seed >> 16) - 32768);
        }
        return samples;
    };
    struct Clip
    {
        const char* name;
        int channels;
        std::size_t frames;
        unsigned mode;
    };
    const Clip clips[] = {
        {"mono.wav", 1, 1000, MixerLoopNormal},
        {"stereo.wav", 2, 777, MixerLoopNormal},
        {"once.wav", 1, 300, MixerLoopOff},
        {"short.wav", 2, 3, MixerLoopNormal}, // shorter than any block
    };
    std::vector<MixerSound> sounds;
    std::vector<std::vector<std::int16_t>> data;
    for (const Clip& clip : clips)
    {
        data.push_back(noise(clip.frames * static_cast<std::size_t>(clip.channels)));
        WriteWav(folder.path + clip.name, 48000, clip.channels, data.back());
        MixerSound sound;
        ASSERT_EQ(mixer.CreateSound(folder.path + clip.name, clip.mode, &sound), MixerResult::Ok);
        sounds.push_back(sound);
    }
    MixerGroup group;
    ASSERT_EQ(mixer.CreateChannelGroup("effects", &group), MixerResult::Ok);
    group.SetVolume(0.5f);

    struct Voice
    {
        std::size_t clip;
        bool inGroup;
        float volume;
        int loops;
    };
    const Voice plan[] = {{0, false, 0.3f, -1}, {1, true, 0.2f, -1}, {2, false, 0.7f, 0},
                          {0, true, 0.1f, 2},   {1, false, 0.15f, 0}, {3, false, 0.05f, -1}};
    std::vector<MixerChannel> channels;
    std::vector<ReferenceVoice> reference;
    for (const Voice& v : plan)
    {
        channels.push_back(Play(sounds[v.clip], v.inGroup ? group : MixerGroup()));
        channels.back().SetVolume(v.volume);
        channels.back().SetLoopCount(v.loops);
        ReferenceVoice r{data[v.clip], clips[v.clip].channels, v.loops};
        r.gain = r.target = v.volume * (v.inGroup ? 0.5f : 1.0f);
        reference.push_back(r);
    }
    mixer.Update();

    // Blocks of odd sizes, with volume changes between them that ramp.
    const int blocks[] = {37, 1024, 5, 480, 1, 999, 64, 2048, 13};
    std::size_t done = 0;
    for (int round = 0; round < 3; ++round)
        for (int frames : blocks)
        {
            if (done == 1066)
                channels[0].SetVolume(0.9f);
            if (round == 1 && frames == 1)
                group.SetVolume(0.25f);
            if (round == 2 && frames == 5)
                channels[5].SetVolume(0.0f);
            for (std::size_t v = 0; v < reference.size(); ++v)
            {
                float volume = 0.0f;
                channels[v].GetVolume(&volume);
                float groupVolume = 1.0f;
                group.GetVolume(&groupVolume);
                reference[v].SetTarget(volume * (plan[v].inGroup ? groupVolume : 1.0f));
            }
            const std::vector<float> out = Render(frames);
            std::vector<double> expected(out.size(), 0.0);
            for (ReferenceVoice& r : reference)
                r.AddTo(expected, 0, static_cast<std::size_t>(frames));
            for (std::size_t i = 0; i < out.size(); ++i)
                ASSERT_NEAR(out[i], std::clamp(expected[i], -1.0, 1.0), 1e-6)
                    << "frame " << done + i / 2 << (i % 2 == 0 ? " left" : " right");
            done += static_cast<std::size_t>(frames);
        }
    EXPECT_TRUE(reference[2].ended); // the single pass, the two extra passes and
    EXPECT_TRUE(reference[3].ended); // the once-only stereo voice all ran out
    EXPECT_TRUE(reference[4].ended);
}

TEST_F(MixerTest, PitchChangesWhilePlayingContinueFromTheSamePoint)
{
    // A rising line, so that the output reads back the position played.
    std::vector<std::int16_t> line(4000);
    for (std::size_t i = 0; i < line.size(); ++i)
        line[i] = static_cast<std::int16_t>(8 * i);
    WriteWav(folder.path + "line.wav", 48000, 1, line);
    MixerSound sound;
    ASSERT_EQ(mixer.CreateSound(folder.path + "line.wav", MixerLoopOff, &sound), MixerResult::Ok);
    MixerChannel channel = Play(sound);
    mixer.Update();

    // Pitch 1 on whole frames, then pitched, then pitch 1 between two frames,
    // then back onto whole frames by way of another pitch.
    const struct
    {
        float pitch;
        int frames;
    } steps[] = {{1.0f, 100}, {0.5f, 100}, {0.75f, 10}, {1.0f, 100}, {1.25f, 2}, {1.0f, 50}, {2.0f, 30}};
    double position = 0.0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.pitch);
        channel.SetPitch(step.pitch);
        const std::vector<float> out = Render(step.frames);
        for (int f = 0; f < step.frames; ++f)
        {
            ASSERT_NEAR(out[2 * f], 8.0 * position / 32768.0, 1e-6) << "frame " << f;
            ASSERT_EQ(out[2 * f], out[2 * f + 1]);
            position += step.pitch;
        }
    }
}
}
