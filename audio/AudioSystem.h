#pragma once
#include "audio/MixerChannel.h"
#include "audio/MixerGroup.h"
#include "audio/MixerSound.h"
#include "audio/SoundMixer.h"
#include "engine/System.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class AudioEmitter;

// The tenth engine service: owns all sound. Every WAV file of DataFolder +
// "Audio/" is decoded at start-up into the sound table; effects play through
// AudioEmitter components on the 20 slots of their channel group; one music
// channel plays the background music with its fade; the master, music and
// effect volumes live in "Sound.xml" in the user folder between runs.
//
// Clips are named by their file names, exactly as the folder listing gives
// them. A clip that is not in the table, an effect beyond its group's slots, a
// WAV that cannot be decoded and a machine without sound are logged and skipped:
// the game goes on without that sound.
class AudioSystem : public System
{
public:
    static constexpr int slotsPerGroup = 20;
    static constexpr int maxChannelGroups = 6;
    static constexpr int mixerVoices = 100;

    // An effect channel group: 20 channel slots sharing one mixer group.
    struct ChannelGroup
    {
        std::string name;
        MixerGroup group;
        float volume = 1.0f; // the group's own level; never changed
        std::array<MixerChannel, slotsPerGroup> channels{};
        std::array<bool, slotsPerGroup> inUse{};
        bool reportedFull = false; // a dropped effect was logged since the last start
    };

    // The service's record of one live emitter; the record, not the emitter,
    // holds the channel slot.
    struct EmitterManager
    {
        AudioEmitter* emitter = nullptr; // not owned; unregisters itself before it dies
        bool playing = false;            // holds a slot
        int slot = 0;
        std::string groupName;
    };

    struct SoundEntry
    {
        MixerSound sound;
        std::string name; // file name without folder: the clip name
    };

    struct AudioDebugEntry
    {
        std::string name;
        int timesSet = 0;
        int timesPlayed = 0;
    };

    // A second instance is the fatal error "AudioSystem: Duplicate found in
    // Constructor".
    AudioSystem();
    ~AudioSystem() override;

    // Opens the output (silent with one log line when there is no device),
    // loads the sound table and reads Sound.xml, applying its volumes.
    void Initialize() override;
    // Steps the mixer, frees the slots of effects that have finished and runs
    // the music fade on the raw frame time.
    void Update() override;
    // Stops everything, releases the mixer, writes Sound.xml (only when it was
    // read at start-up) and prints the usage report.
    void End() override;
    // A level switch stops every effect; the music and its fade go on.
    void ResetSystem() override;
    std::string GetName() override;

    static AudioSystem* Get();

    // ---- Registry and sound table (for AudioEmitter) ----
    void RegisterEmitter(AudioEmitter* emitter);
    // Never throws: emitters unregister from their destructors.
    void UnregisterEmitter(AudioEmitter* emitter);
    // The emitter's record; none is the fatal error "FindSoundGroup : No sound group".
    EmitterManager& FindEmitterManager(AudioEmitter* emitter);
    // Creates the group named by the emitter's ChannelGroup unless it exists;
    // a 7th group is the fatal error "RegisterChannelGroup : Max number of
    // channels reached".
    void RegisterChannelGroup(AudioEmitter* emitter);
    // Looks the emitter's clip up in the sound table and gives the emitter its
    // sound. A name not in the table logs one line and leaves the emitter
    // without a sound; returns whether the clip was found.
    bool CreateFmodSound(AudioEmitter* emitter);
    // Starts the emitter's clip on the first free slot of its group with its
    // volume, pitch and loop setting. A missing clip or a full group logs one
    // line and plays nothing: the emitter then reads as ended.
    void PlaySound(EmitterManager& record);
    // Stops the record's channel and frees its slot; the emitter's flags stay.
    void StopSound(EmitterManager& record);
    ChannelGroup* FindChannelGroup(const std::string& name);

    // ---- Music ----
    // Stops the music and selects the named clip; an unknown name logs
    // "SetAndPlayBGM : No such audio " + name and leaves no music selected.
    void SetBGM(const std::string& name);
    // Plays the selected music on the music channel, looping forever, at the
    // music volume (master x BGM). A channel still playing is stopped first.
    void PlayBGM();
    void SetAndPlayBGM(const std::string& name);
    // As SetAndPlayBGM, but the music plays once.
    void PlayBGMOnce(const std::string& name);
    void StopBGM();
    void PauseBGM(bool paused);
    // Fades the music to silence over one second of raw time and then stops
    // it. The fade has its own level: bgmVolume, the user's setting, is kept.
    void FadeOutBGM();

    // ---- Volumes, each clamped to [0, 1] ----
    // The user's settings, which Sound.xml keeps: the options menu's sliders.
    void SetMasterVolume(float volume);
    void SetUserBGMVolume(float volume);
    void SetSFXVolume(float volume);
    // The level a game script gives its music (0.5, 0.3; the elevator puts it
    // back to 1). It multiplies the user's music volume, lasts across SetBGM
    // and is never saved. Also ends a running fade: the music plays at the
    // new level.
    void SetBGMVolume(float volume);

    // The text a volume is stored as in Sound.xml: the first three characters
    // of its "%f" form (0.75 -> "0.7", 1 -> "1.0").
    static std::string FormatVolume(float volume);

    std::vector<EmitterManager> emitters;
    std::map<std::string, ChannelGroup> channelGroups;
    std::vector<SoundEntry> sounds;
    float masterVolume = 0.0f;
    float bgmVolume = 0.0f;
    float sfxVolume = 0.0f;
    // Game code may stop this channel or set its loop count directly; the
    // handle is harmless once the music has stopped.
    MixerChannel bgmChannel;
    MixerSound bgmSound;
    std::string bgmName;
    bool bgmFading = false;
    float bgmFadeRate = 0.0f;  // change of bgmFadeLevel per second of raw time
    float bgmFadeLevel = 1.0f; // 1 outside a fade; multiplies the music volume
    float bgmTrackLevel = 1.0f; // set by SetBGMVolume; multiplies the music volume
    std::vector<AudioDebugEntry> debugEntries;

    // The mixer under the service; null after End.
    SoundMixer* GetMixer() { return mixer.get(); }
    // How Initialize opens the mixer: Device normally, Manual in tests that
    // pull the mix themselves.
    static void SetOutputMode(MixerOutput output);

    // ---- Call log ----
    // When asked, the service notes every effect and music request by name,
    // in call order: {"PlaySound", clip}, {"SetBGM", name}, {"PlayBGM", name},
    // {"PlayBGMOnce", name}, {"SetAndPlayBGM", name}, {"StopBGM", current},
    // {"PauseBGM"/"ResumeBGM", current}, {"FadeOutBGM", current},
    // {"SetBGMVolume", volume}. Only the outermost request is noted (PlayBGM
    // stopping the old track logs no StopBGM). The log outlives the service,
    // so a scripted run reads it after the program has ended.
    struct CallRecord
    {
        std::string call;
        std::string clip;
        bool operator==(const CallRecord&) const = default;
    };
    static void KeepCallLog(bool keep);
    static std::vector<CallRecord>& CallLog();

private:
    void LoadSoundTable();
    void LoadSettings();
    void SaveSettings();
    void ApplyGroupVolume(ChannelGroup& group);
    void ApplyMusicVolume();
    ChannelGroup& CreateGroup(const std::string& registeredName, const std::string& mixerName);
    AudioDebugEntry* FindDebugEntry(const std::string& name);
    const SoundEntry* FindSound(const std::string& name) const;
    // Logs a missing clip once per name, so a script asking every frame
    // does not flood the log.
    void LogMissingClip(const std::string& text, const std::string& name);

    std::unique_ptr<SoundMixer> mixer;
    bool initialized = false;
    bool settingsLoaded = false;
    std::set<std::string> reportedMissing;
};
