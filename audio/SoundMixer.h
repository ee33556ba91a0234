#pragma once
#include "audio/MixerChannel.h"
#include "audio/MixerGroup.h"
#include "audio/MixerSound.h"
#include "audio/MixerTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The engine's own sound library: sounds decoded whole from WAV files,
// channel groups under a master group, and a fixed set of voices mixed in
// float. All calls come from the main thread; the SDL audio callback only
// mixes, under the device lock, and never allocates.
class SoundMixer
{
public:
    static constexpr int defaultOutputRate = 48000;

    // The master group exists from construction, and groups can be created
    // before Init, so an emitter built after a failed start-up still works.
    SoundMixer();
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // Sets up maxChannels voices and the output. When the Device output cannot
    // be opened the mixer runs Silent and still answers Ok: GetOutputError
    // then says why. A second Init is InvalidParam.
    MixerResult Init(int maxChannels, MixerOutput output = MixerOutput::Device,
                     int outputRate = defaultOutputRate);

    // Decodes the whole file into 16-bit samples at the file's own rate
    // (more than two channels are mixed down to stereo). FileNotFound when the
    // file cannot be read, BadFormat when it is not a WAV SDL can decode or
    // holds no sample frames.
    MixerResult CreateSound(const std::string& path, unsigned mode, MixerSound* sound);
    MixerResult CreateChannelGroup(const std::string& name, MixerGroup* group);
    MixerGroup GetMasterChannelGroup() const;

    // Starts sound on a free voice of group (empty: the master group) and
    // returns its channel. When every voice is busy the oldest voice that plays
    // once outside the master group is taken over, else the oldest voice; the
    // taken voice's handle goes stale. A channel becomes audible at the next
    // Update, so settings made right after PlaySound apply from its first sample.
    MixerResult PlaySound(MixerSound sound, MixerGroup group, bool paused, MixerChannel* channel);

    // Once a frame: starts the channels played since the last Update, frees
    // the voices that have ended, and in Silent mode advances the voices by the
    // time that has passed.
    MixerResult Update();
    // The same, in Stepped mode after advancing the voices by seconds of
    // output (negative or non-finite: none); other modes ignore seconds.
    MixerResult Update(double seconds);

    // Stops everything, closes the output and frees every sound and group.
    // Every handle goes stale; later calls answer NotInitialized or
    // InvalidHandle.
    MixerResult Release();

    // Manual output only: mixes frames stereo frames (interleaved L, R) into
    // out, replacing what it held. Samples are clamped to [-1, 1].
    void Render(float* out, int frames);

    MixerOutput GetOutput() const { return output; }
    int GetOutputRate() const { return outputRate; }
    const std::string& GetOutputError() const { return outputError; }
    bool IsInitialized() const { return initialized; }
    // Voices holding a channel (pending, playing or paused).
    int GetBusyVoiceCount() const;

private:
    friend class MixerSound;
    friend class MixerGroup;
    friend class MixerChannel;

    struct SoundData
    {
        // As decoded, interleaved, 1 or 2 channels; kept only until the mix
        // copy is made (at load, or at Init for sounds loaded before it).
        std::vector<std::int16_t> samples;
        std::uint32_t frames = 0; // of the file, at its own rate
        int channels = 1;
        int rate = defaultOutputRate;
        unsigned mode = MixerLoopNormal;
        // What the voices read: stereo float at the output rate, interleaved.
        std::vector<float> mix;
        std::uint32_t mixFrames = 0;
    };

    struct SoundSlot
    {
        std::unique_ptr<SoundData> data;
        std::uint32_t generation = 1;
    };

    struct GroupSlot
    {
        std::string name;
        float volume = 1.0f;
        bool live = false;
        std::uint32_t generation = 1;
    };

    enum class VoiceState
    {
        Free,
        Pending,  // played, audible from the next Update
        Playing,
        Finished, // ran out in the mix; freed at the next Update
    };

    struct Voice
    {
        VoiceState state = VoiceState::Free;
        std::uint32_t generation = 1;
        const SoundData* data = nullptr;
        std::uint32_t soundIndex = 0;
        std::uint32_t group = 0;
        double position = 0.0; // source frames
        int loopsLeft = 0;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool paused = false;
        float gain = 0.0f;     // applied now
        float target = 0.0f;   // gain being ramped towards
        float gainStep = 0.0f; // per output frame while ramping
        std::uint64_t startOrder = 0;
    };

    // Guards the state the audio callback reads; a no-op without a device.
    class Lock
    {
    public:
        explicit Lock(const SoundMixer& mixer);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        std::uint32_t device;
    };

    // Negative and non-finite volumes are silence; pitches stay within
    // [1/64, 64] so that every non-looping voice ends.
    static float SafeVolume(float volume);
    static float SafePitch(float pitch);
    static SoundMixer* FromId(std::uint32_t id);
    static void AudioCallback(void* user, std::uint8_t* stream, int length);

    SoundData* FindSound(std::uint32_t index, std::uint32_t generation);
    GroupSlot* FindGroup(std::uint32_t index, std::uint32_t generation);
    Voice* FindVoice(std::uint32_t index, std::uint32_t generation);
    const Voice* FindVoice(std::uint32_t index, std::uint32_t generation) const;
    int ChooseVoice() const;
    void FreeVoice(Voice& voice);
    float TargetGain(const Voice& voice) const;
    // Makes the sound's mix copy for the current output rate.
    void ConvertForOutput(SoundData& data) const;
    // Mixes into out (stereo, zeroed first) or, with out null, only advances.
    void Mix(float* out, int frames);
    // Advances the voices by seconds of output, keeping the part of a frame
    // left over for the next call.
    void AdvanceSilently(double seconds);
    // One voice into out from output frame first on; false when it ended.
    bool MixVoice(Voice& voice, float* out, int first, int frames);
    void CloseOutput();

    std::uint32_t id;
    bool initialized = false;
    bool released = false;
    MixerOutput output = MixerOutput::Manual;
    int outputRate = defaultOutputRate;
    std::string outputError;
    std::uint32_t device = 0;
    bool audioSubsystem = false;
    std::uint64_t lastAdvance = 0; // Silent mode: nanoseconds of the last Update
    double silentCarry = 0.0;      // Silent and Stepped modes: frames owed below one
    std::uint64_t nextStartOrder = 1;

    std::vector<SoundSlot> sounds;
    std::vector<GroupSlot> groups; // [0] is the master group
    std::vector<Voice> voices;
};
