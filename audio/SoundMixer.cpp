/*
 * Decodes WAV files, keeps them as stereo float at the output rate, and mixes voices into blocks
 * for an SDL device or a caller. Sounds may be created before Init, which then converts them, but
 * PlaySound needs Init first. A voice starts as Pending, Update makes it Playing, Mix moves it
 * along until it is Finished, and a later Update frees its slot. Voices and group volumes are
 * shared with the device callback, so code that changes them while a device runs holds the device
 * lock.
 */
#include "audio/SoundMixer.h"

#include "engine/Assert.h"
#include "engine/DebugSystem.h"

#include <SDL_audio.h>
#include <SDL_rwops.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

namespace
{
// Live mixers by id, so a handle that outlives its mixer finds nothing
// instead of reading freed memory. Main thread only.
std::vector<std::pair<std::uint32_t, SoundMixer*>>& LiveMixers()
{
    // Built on first use, so a mixer constructed as a global still finds the list ready, and the
    // list outlives that mixer.
    static std::vector<std::pair<std::uint32_t, SoundMixer*>> mixers;
    return mixers;
}

// Starts at 1 because FromId takes 0 as the id of an empty handle.
std::uint32_t nextMixerId = 1;

// Gain changes after a channel has started are spread over this many output
// frames, so a volume step does not click.
constexpr float rampFrames = 64.0f;

std::uint32_t ReadLittle32(const std::uint8_t* bytes)
{
    // Each byte is widened before its shift, so the top byte cannot run into the sign bit of an
    // int. The bytes 16, 0, 1, 0 give 16 + 65536 = 65552.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void WriteLittle32(std::uint8_t* bytes, std::uint32_t value)
{
    // Lowest byte first: 300 is written as 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// SDL's reader allocates what a chunk's size field claims before it reads
// the chunk, so a few bytes claiming 4 GB would cost 4 GB. The chunks before
// the samples must fit in the file; the data chunk is cut to what the file
// holds, since writers that stream leave its size at the maximum. False when
// the file is refused. SDL also takes a file that starts at its "WAVE" tag,
// without the RIFF header; anything else is left to SDL to refuse.
bool FitChunksToFile(std::vector<std::uint8_t>& file, const std::string& path)
{
    std::size_t at = 0;
    if (file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0 && std::memcmp(file.data() + 8, "WAVE", 4) == 0)
        at = 12;
    else if (file.size() >= 4 && std::memcmp(file.data(), "WAVE", 4) == 0)
        at = 4;
    else
        return true;
    // The first test keeps the unsigned subtraction from wrapping: an odd-sized last chunk without
    // its padding byte puts at one past the end of the file.
    while (at <= file.size() && file.size() - at >= 8)
    {
        const std::uint32_t size = ReadLittle32(file.data() + at + 4);
        const std::size_t room = file.size() - at - 8;
        if (std::memcmp(file.data() + at, "data", 4) == 0)
        {
            // In a 100-byte file with the data chunk at 36, room is 100 - 36 - 8 = 56, so a claim
            // of 4294967295 is rewritten to 56. The walk stops here, and chunks after the samples
            // are not checked.
            if (size > room)
            {
                DebugSystem::WriteLogLine("SoundMixer : " + path + ": the data chunk claims " + std::to_string(size) +
                                          " bytes, the file holds " + std::to_string(room) + "; reading those");
                WriteLittle32(file.data() + at + 4, static_cast<std::uint32_t>(room));
            }
            return true;
        }
        if (size > room)
            return false;
        at += 8 + static_cast<std::size_t>(size) + (size & 1u); // chunks are padded to even lengths
    }
    return true;
}

std::uint64_t NowNanoseconds()
{
    // A steady clock never runs backwards, which lets Update subtract two readings as unsigned
    // numbers.
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}
}

const char* MixerResultText(MixerResult result)
{
    switch (result)
    {
    case MixerResult::Ok: return "ok";
    case MixerResult::InvalidHandle: return "invalid handle";
    case MixerResult::InvalidParam: return "invalid parameter";
    case MixerResult::FileNotFound: return "file not found";
    case MixerResult::BadFormat: return "not a readable WAV file";
    case MixerResult::OutputInit: return "audio output failed to open";
    case MixerResult::NotInitialized: return "not initialized";
    }
    // Reached only by a value that is none of the enumerators.
    return "unknown";
}

float SoundMixer::SafeVolume(float volume)
{
    return std::isfinite(volume) && volume > 0.0f ? volume : 0.0f;
}

float SoundMixer::SafePitch(float pitch)
{
    // Tested before the clamp, which gives no dependable answer for NaN. Infinity therefore gives
    // 1, not 64.
    if (!std::isfinite(pitch))
        return 1.0f;
    return std::clamp(pitch, 1.0f / 64.0f, 64.0f);
}

// ---- Lifetime ----

SoundMixer::SoundMixer() : id(nextMixerId++)
{
    LiveMixers().emplace_back(id, this);
    // The master group must be slot 0: TargetGain reads it there, and a voice whose group is 0
    // belongs to it.
    GroupSlot master;
    master.name = "master";
    master.live = true;
    groups.push_back(master);
}

SoundMixer::~SoundMixer()
{
    // Does nothing if the owner has released the mixer already.
    Release();
    auto& mixers = LiveMixers();
    std::erase_if(mixers, [this](const auto& entry) { return entry.second == this; });
}

SoundMixer* SoundMixer::FromId(std::uint32_t mixerId)
{
    if (mixerId == 0)
        return nullptr;
    // A released mixer stays in the list until it is destroyed, so finding its id is not enough
    // and the flag is checked too.
    for (const auto& [entryId, mixer] : LiveMixers())
        if (entryId == mixerId)
            return mixer->released ? nullptr : mixer;
    return nullptr;
}

MixerResult SoundMixer::Init(int maxChannels, MixerOutput requested, int rate)
{
    // Release is final: a released mixer cannot be initialised again.
    if (released)
        return MixerResult::NotInitialized;
    if (initialized || maxChannels <= 0 || rate <= 0)
        return MixerResult::InvalidParam;

    // The slots are sized once, before any callback can run. PlaySound reuses them and never grows
    // the vector, so voice pointers and indexes hold until Release.
    voices.assign(static_cast<std::size_t>(maxChannels), Voice{});
    outputRate = rate;
    output = requested;
    outputError.clear();

    if (requested == MixerOutput::Device)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            outputError = std::string("no audio driver (") + SDL_GetError() + ")";
        }
        else
        {
            audioSubsystem = true;
            SDL_AudioSpec wanted{};
            wanted.freq = rate;
            wanted.format = AUDIO_F32SYS;
            wanted.channels = 2;
            wanted.samples = 1024;
            wanted.callback = &SoundMixer::AudioCallback;
            wanted.userdata = this;
            SDL_AudioSpec obtained{};
            // Only the rate may differ from what was asked. SDL converts sample type and channel
            // count itself if the hardware needs it, so the callback can count on stereo float.
            device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (device == 0)
            {
                outputError = std::string("no audio device (") + SDL_GetError() + ")";
                // Undone at once and the flag cleared, so that CloseOutput does not quit the
                // subsystem a second time.
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                audioSubsystem = false;
            }
            else
            {
                outputRate = obtained.freq;
            }
        }
        // A missing device is no failure of Init: it still answers Ok, sounds run silently, and
        // outputError keeps the reason.
        if (device == 0)
            output = MixerOutput::Silent;
    }
    // Without a starting time, the first Update would count all the time since the clock's own
    // epoch.
    if (output == MixerOutput::Silent)
        lastAdvance = NowNanoseconds();

    // Sounds loaded before the output was known get their mix copies now.
    for (SoundSlot& slot : sounds)
        if (slot.data)
            ConvertForOutput(*slot.data);

    initialized = true;
    // SDL opens a device paused. It starts here, once the voices and mix copies are ready.
    if (device != 0)
        SDL_PauseAudioDevice(device, 0);
    return MixerResult::Ok;
}

void SoundMixer::CloseOutput()
{
    // Both members are cleared as they are closed, so a further call does nothing. The device
    // closes before the subsystem it belongs to.
    if (device != 0)
    {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    if (audioSubsystem)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem = false;
    }
}

MixerResult SoundMixer::Release()
{
    if (released)
        return MixerResult::NotInitialized;
    // The device goes first: after that no callback can touch what follows.
    CloseOutput();
    released = true;
    initialized = false;
    // Voices hold plain pointers into the sounds, so they go first.
    voices.clear();
    sounds.clear();
    groups.clear();
    return MixerResult::Ok;
}

SoundMixer::Lock::Lock(const SoundMixer& mixer) : device(mixer.device)
{
    // Without a device there is no audio thread to hold off, and mixing runs on the caller's
    // thread, so the lock does nothing.
    if (device != 0)
        SDL_LockAudioDevice(device);
}

SoundMixer::Lock::~Lock()
{
    if (device != 0)
        SDL_UnlockAudioDevice(device);
}

// ---- Sounds and groups ----

MixerResult SoundMixer::CreateSound(const std::string& path, unsigned mode, MixerSound* sound)
{
    if (sound == nullptr)
        return MixerResult::InvalidParam;
    *sound = MixerSound();
    // The handle was emptied above, so a failure from here on leaves it naming no sound.
    if (released)
        return MixerResult::NotInitialized;

    std::vector<std::uint8_t> bytes;
    {
        std::ifstream probe(path, std::ios::binary);
        if (!probe)
            return MixerResult::FileNotFound;
        // The whole file is read first, so that its chunk sizes can be checked and corrected in
        // memory before SDL sees them.
        bytes.assign(std::istreambuf_iterator<char>(probe), std::istreambuf_iterator<char>());
    }
    // The upper limit is there because SDL takes the memory size as an int.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !FitChunksToFile(bytes, path))
        return MixerResult::BadFormat;
    // SDL reads straight from bytes without a copy, so bytes must stay alive and unchanged until
    // the load is done.
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (file == nullptr)
        return MixerResult::FileNotFound;

    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 tells SDL to close file, also on failure. The buffer it returns belongs to SDL, so
    // each exit below has to pass through SDL_FreeWAV.
    if (SDL_LoadWAV_RW(file, 1, &spec, &buffer, &length) == nullptr)
        return MixerResult::BadFormat;

    // Mono stays mono and anything wider is brought to stereo. The rate is kept here, since
    // ConvertForOutput deals with it.
    const int channels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT convert;
    // Negative means SDL cannot convert this format, 0 that the data already has the wanted form,
    // and 1 that a conversion must run.
    const int built = SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                        static_cast<Uint8>(channels), spec.freq);
    if (built < 0 || spec.channels == 0)
    {
        SDL_FreeWAV(buffer);
        return MixerResult::BadFormat;
    }

    auto data = std::make_unique<SoundData>();
    data->channels = channels;
    data->rate = spec.freq;
    data->mode = mode;
    if (length == 0)
    {
        SDL_FreeWAV(buffer);
        return MixerResult::BadFormat; // no whole sample frame
    }
    if (built == 0)
    {
        data->samples.resize(length / sizeof(std::int16_t));
        if (!data->samples.empty())
            std::memcpy(data->samples.data(), buffer, data->samples.size() * sizeof(std::int16_t));
    }
    else
    {
        // Converted whole, so the tail of the file is never lost.
        convert.len = static_cast<int>(length);
        // SDL converts in place, and a stage may need more room than the input: 1000 bytes of
        // 8-bit samples become 2000 bytes of 16-bit ones. len_mult gives the room needed, and
        // len_cvt the final size.
        std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(convert.len_mult));
        std::memcpy(work.data(), buffer, length);
        convert.buf = work.data();
        if (SDL_ConvertAudio(&convert) != 0)
        {
            SDL_FreeWAV(buffer);
            return MixerResult::BadFormat;
        }
        data->samples.resize(static_cast<std::size_t>(convert.len_cvt) / sizeof(std::int16_t));
        if (!data->samples.empty())
            std::memcpy(data->samples.data(), work.data(), data->samples.size() * sizeof(std::int16_t));
    }
    SDL_FreeWAV(buffer);

    // Rounds down, and the resize below cuts a partial last frame: 7 stereo samples give 3 frames
    // and keep 6 samples.
    data->frames = static_cast<std::uint32_t>(data->samples.size() / static_cast<std::size_t>(channels));
    if (data->frames == 0)
        return MixerResult::BadFormat;
    data->samples.resize(static_cast<std::size_t>(data->frames) * static_cast<std::size_t>(channels));

    // Before Init the output rate is unknown, so the 16-bit samples wait for Init to convert them.
    if (initialized)
        ConvertForOutput(*data);

    SoundSlot slot;
    slot.data = std::move(data);
    // Needs no lock: mixing never reads this vector, and when it grows only the slots move, while
    // the data that voices point at stays where it is.
    sounds.push_back(std::move(slot));
    const auto index = static_cast<std::uint32_t>(sounds.size() - 1);
    *sound = MixerSound(id, index, sounds[index].generation);
    return MixerResult::Ok;
}

MixerResult SoundMixer::CreateChannelGroup(const std::string& name, MixerGroup* group)
{
    if (group == nullptr)
        return MixerResult::InvalidParam;
    *group = MixerGroup();
    if (released)
        return MixerResult::NotInitialized;
    GroupSlot slot;
    slot.name = name;
    slot.live = true;
    {
        // Growing the vector can move the slots while the audio thread reads their volumes in
        // TargetGain.
        Lock lock(*this);
        groups.push_back(slot);
    }
    const auto index = static_cast<std::uint32_t>(groups.size() - 1);
    *group = MixerGroup(id, index, groups[index].generation);
    return MixerResult::Ok;
}

MixerGroup SoundMixer::GetMasterChannelGroup() const
{
    if (released)
        return MixerGroup();
    HV_ASSERT(!groups.empty(), "the master group in slot 0 from construction to release");
    return MixerGroup(id, 0, groups[0].generation);
}

SoundMixer::SoundData* SoundMixer::FindSound(std::uint32_t index, std::uint32_t generation)
{
    // Index and generation mean something only within one mixer, so callers match the mixer id
    // before they ask.
    if (index >= sounds.size() || sounds[index].generation != generation || !sounds[index].data)
        return nullptr;
    return sounds[index].data.get();
}

SoundMixer::GroupSlot* SoundMixer::FindGroup(std::uint32_t index, std::uint32_t generation)
{
    if (index >= groups.size() || groups[index].generation != generation || !groups[index].live)
        return nullptr;
    // Good only until the next group is added, since that may move the slots.
    return &groups[index];
}

// ---- Voices ----

SoundMixer::Voice* SoundMixer::FindVoice(std::uint32_t index, std::uint32_t generation)
{
    if (index >= voices.size())
        return nullptr;
    Voice& voice = voices[index];
    // A Finished voice is still found, so its handle works until Update frees the slot.
    if (voice.generation != generation || voice.state == VoiceState::Free)
        return nullptr;
    return &voice;
}

const SoundMixer::Voice* SoundMixer::FindVoice(std::uint32_t index, std::uint32_t generation) const
{
    // Casting const away is harmless here, because the other overload only reads.
    return const_cast<SoundMixer*>(this)->FindVoice(index, generation);
}

// Takes the first slot that is free or finished. Otherwise it steals the oldest voice on its last
// pass outside the master group, and failing that the oldest of all. With a looping voice of start
// order 5 and two one-shots of orders 6 and 7 in group 1, it steals order 6. Gives -1 only when
// there are no slots.
int SoundMixer::ChooseVoice() const
{
    int oldestOnce = -1;
    int oldest = -1;
    for (std::size_t i = 0; i < voices.size(); ++i)
    {
        const Voice& voice = voices[i];
        if (voice.state == VoiceState::Free || voice.state == VoiceState::Finished)
            return static_cast<int>(i);
        if (oldest < 0 || voice.startOrder < voices[static_cast<std::size_t>(oldest)].startOrder)
            oldest = static_cast<int>(i);
        if (voice.loopsLeft == 0 && voice.group != 0 &&
            (oldestOnce < 0 || voice.startOrder < voices[static_cast<std::size_t>(oldestOnce)].startOrder))
            oldestOnce = static_cast<int>(i);
    }
    return oldestOnce >= 0 ? oldestOnce : oldest;
}

// Callers hold the lock, as the audio thread may be using the voice. The new generation makes
// existing handles stale. The other fields keep their old values until PlaySound sets them.
void SoundMixer::FreeVoice(Voice& voice)
{
    voice.state = VoiceState::Free;
    voice.data = nullptr;
    ++voice.generation;
}

MixerResult SoundMixer::PlaySound(MixerSound sound, MixerGroup group, bool paused, MixerChannel* channel)
{
    if (channel == nullptr)
        return MixerResult::InvalidParam;
    *channel = MixerChannel();
    if (!initialized)
        return MixerResult::NotInitialized;
    if (sound.mixer != id)
        return MixerResult::InvalidHandle;
    SoundData* data = FindSound(sound.index, sound.generation);
    if (data == nullptr)
        return MixerResult::InvalidHandle;
    std::uint32_t groupIndex = 0;
    // An empty group handle means the master group, but a stale one or one from another mixer is
    // refused.
    if (group.mixer != 0)
    {
        if (group.mixer != id || FindGroup(group.index, group.generation) == nullptr)
            return MixerResult::InvalidHandle;
        groupIndex = group.index;
    }

    Lock lock(*this);
    const int chosen = ChooseVoice();
    HV_ASSERT(chosen >= 0, "an initialised mixer has at least one voice to give");
    if (chosen < 0)
        return MixerResult::InvalidParam;
    Voice& voice = voices[static_cast<std::size_t>(chosen)];
    // A stolen or finished voice is freed first, so that its old handle goes stale and the new
    // handle gets the raised generation.
    if (voice.state != VoiceState::Free)
        FreeVoice(voice);
    // Mix skips pending voices, so volume, pitch or pause set before the next Update count from
    // the first frame heard.
    voice.state = VoiceState::Pending;
    voice.data = data;
    voice.soundIndex = sound.index;
    voice.group = groupIndex;
    voice.position = 0.0;
    // -1 loops without end, and 0 ends after the first pass.
    voice.loopsLeft = (data->mode & MixerLoopNormal) != 0 ? -1 : 0;
    voice.volume = 1.0f;
    voice.pitch = 1.0f;
    voice.paused = paused;
    voice.gain = voice.target = voice.gainStep = 0.0f;
    voice.startOrder = nextStartOrder++;
    *channel = MixerChannel(id, static_cast<std::uint32_t>(chosen), voice.generation);
    return MixerResult::Ok;
}

float SoundMixer::TargetGain(const Voice& voice) const
{
    // Groups are only ever added while the mixer lives, and a voice takes a
    // group only after FindGroup found it.
    HV_ASSERT(voice.group < groups.size(), "a voice's group is one of the mixer's groups");
    // With channel 0.5, master 0.8 and group 0.5 the gain is 0.2. A voice in the master group gets
    // 0.4, as the master is not applied twice.
    float gain = SafeVolume(voice.volume) * SafeVolume(groups[0].volume);
    if (voice.group != 0 && voice.group < groups.size())
        gain *= SafeVolume(groups[voice.group].volume);
    return gain;
}

void SoundMixer::AdvanceSilently(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return;
    // The fraction of a frame is carried over so that timing does not drift. At 48000 Hz, 0.0167 s
    // is 801.6 frames: 801 are mixed and 0.6 is kept, so the next such step owes 802.2 and mixes
    // 802.
    const double owed = seconds * outputRate + silentCarry;
    const auto whole = static_cast<long long>(owed);
    silentCarry = owed - static_cast<double>(whole);
    for (long long done = 0; done < whole;)
    {
        // Mix takes an int, so a very long gap is worked off in chunks of at most 1048576 frames.
        const int chunk = static_cast<int>(std::min<long long>(whole - done, 1 << 20));
        Mix(nullptr, chunk);
        done += chunk;
    }
}

MixerResult SoundMixer::Update(double seconds)
{
    // Only Stepped uses the seconds given. Time moves before the states below change, so a sound
    // that ends in this step is freed in the same call, and a pending one begins to advance with
    // the next.
    if (initialized && output == MixerOutput::Stepped)
        AdvanceSilently(seconds);
    return Update();
}

MixerResult SoundMixer::Update()
{
    if (!initialized)
        return MixerResult::NotInitialized;
    if (output == MixerOutput::Silent)
    {
        // Nothing is heard, but sounds must still end on time so that their
        // slots come free.
        const std::uint64_t now = NowNanoseconds();
        AdvanceSilently(static_cast<double>(now - lastAdvance) * 1e-9);
        lastAdvance = now;
    }
    Lock lock(*this);
    for (Voice& voice : voices)
    {
        // The only place where voices that ran to their end are freed, so their handles last until
        // here.
        if (voice.state == VoiceState::Finished)
            FreeVoice(voice);
        else if (voice.state == VoiceState::Pending)
        {
            voice.state = VoiceState::Playing;
            // Gain starts at its target, so the opening of a sound is not faded in by the ramp.
            voice.gain = voice.target = TargetGain(voice);
            voice.gainStep = 0.0f;
        }
    }
    return MixerResult::Ok;
}

int SoundMixer::GetBusyVoiceCount() const
{
    // Paused voices count as busy, finished ones do not.
    Lock lock(*this);
    int busy = 0;
    for (const Voice& voice : voices)
        if (voice.state == VoiceState::Pending || voice.state == VoiceState::Playing)
            ++busy;
    return busy;
}

// ---- Mixing ----

void SoundMixer::AudioCallback(void* user, std::uint8_t* stream, int length)
{
    auto* mixer = static_cast<SoundMixer*>(user);
    // A frame is two floats, 8 bytes, so 8192 bytes are 1024 frames. SDL holds the device lock
    // during the callback, which is why Mix takes none itself.
    mixer->Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

void SoundMixer::Render(float* out, int frames)
{
    if (out == nullptr || frames <= 0)
        return;
    // Outside Manual mode the caller still gets a filled buffer, of silence, and no voice moves.
    if (!initialized || output != MixerOutput::Manual)
    {
        std::fill(out, out + 2 * frames, 0.0f);
        return;
    }
    Mix(out, frames);
}

void SoundMixer::ConvertForOutput(SoundData& data) const
{
    if (data.samples.empty())
        return; // made already
    constexpr float scale = 1.0f / 32768.0f;
    const std::size_t channels = static_cast<std::size_t>(data.channels);
    // Mono has a single sample per frame, so both sides read offset 0.
    const std::size_t right = channels == 2 ? 1 : 0;
    const std::int16_t* samples = data.samples.data();
    // Equal rates need only scaling: 16384 becomes 0.5 and -32768 becomes -1.
    if (data.rate == outputRate)
    {
        data.mixFrames = data.frames;
        data.mix.resize(2 * static_cast<std::size_t>(data.frames));
        for (std::size_t f = 0; f < data.frames; ++f)
        {
            data.mix[2 * f] = samples[f * channels] * scale;
            data.mix[2 * f + 1] = samples[f * channels + right] * scale;
        }
    }
    else
    {
        // Resampled once, by the same linear interpolation the pitched voices
        // use; the last frame leads into the first when the sound may loop.
        const auto rate = static_cast<std::uint64_t>(data.rate);
        // Rounded up, so that even one source frame gives output: 100 frames at 44100 Hz for a
        // 48000 Hz output are 108.8, so 109. The last of them, 108, reads source position 108 *
        // 0.91875 = 99.225, between frame 99 and the first frame of a looping sound, or frame 99
        // again if it plays once.
        const std::uint64_t wanted = (static_cast<std::uint64_t>(data.frames) * outputRate + rate - 1) / rate;
        data.mixFrames = static_cast<std::uint32_t>(std::min<std::uint64_t>(wanted, 0x7fffffffu));
        data.mix.resize(2 * static_cast<std::size_t>(data.mixFrames));
        const double step = static_cast<double>(data.rate) / outputRate;
        const bool loops = (data.mode & MixerLoopNormal) != 0;
        for (std::size_t f = 0; f < data.mixFrames; ++f)
        {
            const double position = static_cast<double>(f) * step;
            // The limit keeps the index inside the source at the very end of the sound.
            const auto index = std::min(static_cast<std::uint32_t>(position), data.frames - 1);
            const float fraction = static_cast<float>(position - index);
            std::uint32_t next = index + 1;
            if (next >= data.frames)
                next = loops ? 0 : index;
            for (std::size_t side = 0; side < 2; ++side)
            {
                const std::size_t offset = side == 0 ? 0 : right;
                const float a = samples[index * channels + offset] * scale;
                const float b = samples[next * channels + offset] * scale;
                data.mix[2 * f + side] = a + (b - a) * fraction;
            }
        }
    }
    // From here only the mix copy is used. The empty vector also marks the sound as converted, and
    // its memory is given back.
    data.samples.clear();
    data.samples.shrink_to_fit();
}

namespace
{
// One output frame's step of a gain ramp.
template <typename V>
void RampGain(V& voice)
{
    if (voice.gain != voice.target)
    {
        voice.gain += voice.gainStep;
        // A step past the target lands exactly on it. Otherwise rounding could keep the two
        // unequal, and the ramp would never give way to the plain copy in MixVoice.
        if ((voice.gainStep > 0.0f && voice.gain > voice.target) ||
            (voice.gainStep < 0.0f && voice.gain < voice.target) || voice.gainStep == 0.0f)
            voice.gain = voice.target;
    }
}

// out += in * gain over count floats, in blocks of eight the compiler turns
// into vector instructions.
void AddScaled(float* __restrict out, const float* __restrict in, std::size_t count, float gain)
{
    // Whole blocks first, then the rest one by one: 20 floats are two blocks and 4 singles.
    // __restrict promises that the buffers do not overlap.
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8)
        for (std::size_t k = 0; k < 8; ++k)
            out[i + k] += in[i + k] * gain;
    for (; i < count; ++i)
        out[i] += in[i] * gain;
}

// Runs once after the voices are summed, so two at 0.8 give 1.6 and are cut to 1, while voices of
// opposite sign may still cancel out.
void ClampToFullScale(float* out, std::size_t count)
{
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8)
        for (std::size_t k = 0; k < 8; ++k)
            out[i + k] = std::clamp(out[i + k], -1.0f, 1.0f);
    for (; i < count; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}
}

// Adds the voice to what out holds already, from frame first up to but not including frames, which
// is an end and not a count. Returns false when the voice finished on the way.
bool SoundMixer::MixVoice(Voice& voice, float* out, int first, int frames)
{
    // A pass ends a voice or wraps it, so it always starts inside its sound.
    HV_ASSERT(voice.data != nullptr && voice.position >= 0.0 && voice.position < voice.data->mixFrames,
              "a playing voice's position inside its sound");
    const SoundData& data = *voice.data;
    const float* samples = data.mix.data();
    const std::uint32_t frameCount = data.mixFrames;
    const double step = SafePitch(voice.pitch);
    int i = first;
    while (i < frames)
    {
        // The position must be whole as well: a voice set back to pitch 1 at 10.5 stays halfway
        // between frames and still needs interpolation.
        if (step == 1.0 && voice.position == std::floor(voice.position))
        {
            // On whole frames at the sound's own pace: a scaled copy up to the
            // end of the block or of the pass, after any ramp still running.
            const auto index = static_cast<std::uint32_t>(voice.position);
            // With 1024 frames to fill and position 47900 in a 48000-frame sound, run is 100. The
            // pass then ends, and a looping voice fills the other 924 in another turn.
            const int run = static_cast<int>(
                std::min<std::uint64_t>(static_cast<std::uint64_t>(frames - i), frameCount - index));
            int k = 0;
            // Frames are stepped singly only while the gain is moving. Once it is steady,
            // AddScaled does the rest of the run with one gain.
            for (; k < run && voice.gain != voice.target; ++k)
            {
                RampGain(voice);
                const std::size_t o = 2 * static_cast<std::size_t>(i + k);
                const std::size_t s = 2 * static_cast<std::size_t>(index + static_cast<std::uint32_t>(k));
                out[o] += samples[s] * voice.gain;
                out[o + 1] += samples[s + 1] * voice.gain;
            }
            AddScaled(out + 2 * static_cast<std::size_t>(i + k),
                      samples + 2 * static_cast<std::size_t>(index + static_cast<std::uint32_t>(k)),
                      2 * static_cast<std::size_t>(run - k), voice.gain);
            i += run;
            voice.position += run;
        }
        else
        {
            // Pitched, or between frames since a pitch change: interpolated
            // frame by frame up to the end of the block or of the pass.
            do
            {
                RampGain(voice);
                const auto index = static_cast<std::uint32_t>(voice.position);
                const float fraction = static_cast<float>(voice.position - index);
                std::uint32_t next = index + 1;
                // The last frame leads into the first if another pass follows, and into itself if
                // this is the last pass.
                if (next >= frameCount)
                    next = voice.loopsLeft != 0 ? 0 : index;
                const float al = samples[2 * index], bl = samples[2 * next];
                const float ar = samples[2 * index + 1], br = samples[2 * next + 1];
                out[2 * i] += (al + (bl - al) * fraction) * voice.gain;
                out[2 * i + 1] += (ar + (br - ar) * fraction) * voice.gain;
                voice.position += step;
                ++i;
            } while (i < frames && voice.position < frameCount);
        }
        if (voice.position >= frameCount)
        {
            // The rest of the block gets nothing from this voice. It is only marked here, and its
            // slot and handle stay until Update.
            if (voice.loopsLeft == 0)
            {
                voice.state = VoiceState::Finished;
                return false;
            }
            // Keeps the part that ran past the end, so loops stay in time: 48000.5 in a
            // 48000-frame sound becomes 0.5. The remainder also copes with a step longer than the
            // sound: position 64 in 5 frames becomes 4.
            voice.position = std::fmod(voice.position, static_cast<double>(frameCount));
            // An endless loop holds -1 and is not counted down.
            if (voice.loopsLeft > 0)
                --voice.loopsLeft;
        }
    }
    return true;
}

void SoundMixer::Mix(float* out, int frames)
{
    // A null out means that voices only move on in time, as AdvanceSilently asks.
    if (out != nullptr)
        std::fill(out, out + 2 * frames, 0.0f);
    for (Voice& voice : voices)
    {
        // A paused voice is passed over whole, so its position and gain are the same when it
        // resumes.
        if (voice.state != VoiceState::Playing || voice.paused || voice.data == nullptr)
            continue;
        const SoundData& data = *voice.data;
        const float newTarget = TargetGain(voice);
        // Catches changes of channel, group and master volume alike. The ramp sets out from the
        // current gain even if another was still running: from 1 to 0.5 the step is -0.0078125 for
        // each of 64 frames.
        if (newTarget != voice.target)
        {
            voice.target = newTarget;
            voice.gainStep = (newTarget - voice.gain) / rampFrames;
        }
        if (out != nullptr)
        {
            MixVoice(voice, out, 0, frames);
            continue;
        }
        // Nothing to hear: move the position on by whole passes.
        const double frameCount = data.mixFrames;
        voice.gain = voice.target;
        // Counted in frames of the sound: 1024 output frames at pitch 2 use up 2048.
        double remaining = static_cast<double>(SafePitch(voice.pitch)) * frames;
        while (remaining > 0.0)
        {
            // For a 1000-frame sound at 900 with one loop left and 2048 to go, the first turn uses
            // 100 and the last loop, leaving 1948. The second uses 1000 and finds no loop left, so
            // the voice finishes.
            const double left = frameCount - voice.position;
            if (remaining < left)
            {
                voice.position += remaining;
                break;
            }
            remaining -= left;
            voice.position = 0.0;
            if (voice.loopsLeft == 0)
            {
                voice.state = VoiceState::Finished;
                break;
            }
            // An endless loop drops its whole passes at once through the remainder, so a short
            // sound does not take one turn per pass over a long gap.
            if (voice.loopsLeft > 0)
                --voice.loopsLeft;
            else
                remaining = std::fmod(remaining, frameCount);
        }
    }
    if (out != nullptr)
        ClampToFullScale(out, 2 * static_cast<std::size_t>(frames));
}
