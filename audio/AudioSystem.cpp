/*
 * Runs sound for the game: loads the clips, hands mixer channels to effects, plays one music track
 * with a fade, and combines the volume settings. The constructor creates the mixer, so emitters
 * can register groups even before Initialize opens it; Initialize must then load sounds and
 * settings before playback works. Each emitter has a record naming the group and slot it holds;
 * PlaySound takes a slot, and StopSound or Update gives it back. A slot's inUse mark and the
 * playing flag of the record holding it must change together. End stops the effects before
 * releasing sounds and mixer, then saves the volumes.
 */
#include "audio/AudioSystem.h"

#include "audio/AudioEmitter.h"
#include "engine/DebugSystem.h"
#include "engine/TimeSystem.h"
#include "platform/FileSystem.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>


namespace
{
bool keepingCallLog = false;
int callDepth = 0;

// Notes the outermost audio request of a call chain while the log is kept.
class NotedCall
{
public:
    NotedCall(const char* call, const std::string& clip)
    {
        // The depth is counted even while no log is kept, so it matches the decrement in the
        // destructor whenever logging is switched on. In SetAndPlayBGM("a.wav") the depth is 0, so
        // that call is noted; the SetBGM inside sees 1 and its StopBGM sees 2, and neither is
        // noted.
        if (callDepth++ == 0 && keepingCallLog)
            AudioSystem::CallLog().push_back({call, clip});
    }
    ~NotedCall() { --callDepth; }
    NotedCall(const NotedCall&) = delete;
    NotedCall& operator=(const NotedCall&) = delete;
};
}

void AudioSystem::KeepCallLog(bool keep) { keepingCallLog = keep; }

std::vector<AudioSystem::CallRecord>& AudioSystem::CallLog()
{
    static std::vector<CallRecord> log;
    return log;
}

namespace
{
AudioSystem* instance = nullptr;
MixerOutput outputMode = MixerOutput::Device;

const char* const settingsName = "Sound.xml";
const char* const volumeKeys[3] = {"Master", "BGM", "SFX"};

float Clamp01(float value)
{
    // std::clamp would hand a NaN straight through, so it is caught first. Infinity also becomes 0
    // here, not 1.
    if (!std::isfinite(value))
        return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

// Reads the three volumes of a Sound.xml document over values; a value that
// is missing, unreadable or outside [0, 1] keeps what values held, with a
// log line when report is set. False when the document has no root.
bool ReadVolumes(tinyxml2::XMLDocument* document, float values[3], const std::string& path, bool report)
{
    tinyxml2::XMLElement* root = document != nullptr ? document->FirstChildElement() : nullptr;
    if (root == nullptr)
        return false;
    for (int i = 0; i < 3; ++i)
    {
        const tinyxml2::XMLElement* element = root->FirstChildElement(volumeKeys[i]);
        const char* text = element != nullptr ? element->GetText() : nullptr;
        float value = 0.0f;
        // A NaN, an infinity or an out-of-range number counts as missing. With Master 0.5 and BGM
        // 1.5 in the file, Master becomes 0.5 and BGM keeps the value passed in, without affecting
        // SFX.
        if (text != nullptr && ParseFloat(text, value) && std::isfinite(value) && value >= 0.0f && value <= 1.0f)
        {
            values[i] = value;
            continue;
        }
        if (report)
            DebugSystem::LogAndPrint("AudioSystem : " + path + " has no usable \"" + volumeKeys[i] +
                                     "\" volume, using " + AudioSystem::FormatVolume(values[i]));
    }
    return true;
}

std::string PadRight(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}
}

// ---- Engine operations ----

AudioSystem::AudioSystem()
{
    if (instance != nullptr)
        DebugSystem::ThrowError("AudioSystem: Duplicate found in Constructor");
    mixer = std::make_unique<SoundMixer>();
    instance = this;
}

AudioSystem::~AudioSystem()
{
    // Emitters destroyed after the service see a null Get and skip unregistering.
    if (instance == this)
        instance = nullptr;
}

AudioSystem* AudioSystem::Get() { return instance; }

std::string AudioSystem::GetName() { return ClassNameFromFunction("AudioSystem::GetName"); }

void AudioSystem::SetOutputMode(MixerOutput output) { outputMode = output; }

void AudioSystem::Initialize()
{
    // Frames that count fixed seconds are not real time (a headless run goes
    // many times faster, and slower on a loaded machine): a sound's end read
    // by the game must then come after its length in frames, not after its
    // length on the wall clock or the device thread's progress.
    MixerOutput output = outputMode;
    if (output == MixerOutput::Device && TimeSystem::FixedFrameTime() > 0.0f)
        output = MixerOutput::Stepped;
    if (mixer->Init(mixerVoices, output) != MixerResult::Ok)
        DebugSystem::ThrowError("AudioSystem : Fmod system failed to initialize");
    initialized = true;
    if (!mixer->GetOutputError().empty())
        DebugSystem::LogAndPrint("AudioSystem : " + mixer->GetOutputError() + ", sound is off for this run");

    // The clips need an open mixer, and the volumes loaded next are needed by the loop below:
    // groups registered earlier were set with the initial volumes of 0.
    LoadSoundTable();
    LoadSettings();

    // The saved volumes hold from the first sound on, not only once a
    // slider has moved.
    for (auto& [name, group] : channelGroups)
        ApplyGroupVolume(group);
}

void AudioSystem::LoadSoundTable()
{
    const std::string folder = DataFolder + "Audio";
    for (const std::string& name : FileSystem::ListDirectory(folder, "wav"))
    {
        const std::string path = DataFolder + "Audio/" + name;
        MixerSound sound;
        const MixerResult result = mixer->CreateSound(FileSystem::ResolvePath(path), MixerLoopNormal, &sound);
        if (result != MixerResult::Ok)
        {
            DebugSystem::LogAndPrint("CreateFmodSound : " + path + " not valid (" + MixerResultText(result) +
                                     "), skipped");
            continue;
        }
        sounds.push_back({sound, name});
        debugEntries.push_back({name, 0, 0});
    }
}

void AudioSystem::LoadSettings()
{
    const std::string userPath = UserFolder + settingsName;
    const std::string defaultPath = DataFolder + "Configurations/" + settingsName;

    // If the default file lacks a value too, 1 remains. The defaults are read first because they
    // seed the user's values: a single bad entry in the user file falls back to its own default,
    // while a file without a root falls back for all three.
    float defaults[3] = {1.0f, 1.0f, 1.0f};
    const bool haveUserCopy = FileSystem::EnsureUserCopy(settingsName);
    ReadVolumes(FileSystem::FetchDocument(defaultPath), defaults, defaultPath, false);

    float values[3] = {defaults[0], defaults[1], defaults[2]};
    tinyxml2::XMLDocument* document = FileSystem::FetchDocument(userPath);
    if (!haveUserCopy || !ReadVolumes(document, values, userPath, true))
    {
        DebugSystem::LogAndPrint("AudioSystem : " + userPath + " is missing or unreadable, using the default volumes");
        for (int i = 0; i < 3; ++i)
            values[i] = defaults[i];
    }
    masterVolume = values[0];
    bgmVolume = values[1];
    sfxVolume = values[2];
    settingsLoaded = true;
}

void AudioSystem::Update()
{
    if (!initialized)
        return;
    // Raw time: the sounds a pause should hold are paused by their owners.
    mixer->Update(static_cast<double>(Time::frameTime));

    for (EmitterManager& record : emitters)
    {
        if (!record.playing)
            continue;
        // The group is found by the name stored at the start, since the emitter's ChannelGroup may
        // have changed since then.
        ChannelGroup* group = FindChannelGroup(record.groupName);
        if (group != nullptr && group->channels[static_cast<std::size_t>(record.slot)].IsPlaying())
            continue;
        // The channel has finished, so the slot is freed here; otherwise it would stay taken, and
        // after 20 finished effects the group would drop every new one.
        if (group != nullptr)
            group->inUse[static_cast<std::size_t>(record.slot)] = false;
        record.emitter->IsPlaying = false;
        record.emitter->Ended = true;
        record.playing = false;
    }

    if (bgmFading)
    {
        // The rate is -1 per second: with frames of 0.25 s the level goes 1, 0.75, 0.5, 0.25, and
        // the fourth frame reaches 0 and stops the music.
        bgmFadeLevel += bgmFadeRate * Time::frameTime;
        if (bgmFadeLevel <= 0.0f)
        {
            // Silent by now; stopping it keeps a later volume change from
            // bringing the faded music back.
            bgmFadeLevel = 1.0f;
            bgmFading = false;
            bgmChannel.Stop();
        }
        else
        {
            ApplyMusicVolume();
        }
    }
}

void AudioSystem::End()
{
    for (EmitterManager& record : emitters)
        StopSound(record);
    if (initialized)
    {
        for (SoundEntry& entry : sounds)
            entry.sound.Release();
        mixer->Release();
        initialized = false;
    }

    // Only what was read can be written back: after a failed start-up the
    // user's file stays as it was.
    if (settingsLoaded)
    {
        SaveSettings();
        settingsLoaded = false;
    }

    DebugSystem::LogAndPrint("AUDIO DEBUG INFO");
    // The first pass finds the widest entry of each column, so that PadRight can line the columns
    // up in the second.
    std::size_t nameWidth = 0, playedWidth = 0, setWidth = 0;
    for (const AudioDebugEntry& entry : debugEntries)
    {
        nameWidth = std::max(nameWidth, entry.name.size());
        playedWidth = std::max(playedWidth, std::to_string(entry.timesPlayed).size());
        setWidth = std::max(setWidth, std::to_string(entry.timesSet).size());
    }
    for (const AudioDebugEntry& entry : debugEntries)
        DebugSystem::LogAndPrint("Audio name : " + PadRight(entry.name, nameWidth) +
                                 " | Times played : " + PadRight(std::to_string(entry.timesPlayed), playedWidth) +
                                 " | Times set : " + PadRight(std::to_string(entry.timesSet), setWidth));
}

void AudioSystem::SaveSettings()
{
    const std::string userPath = UserFolder + settingsName;
    tinyxml2::XMLDocument* document = FileSystem::FetchDocument(userPath);
    // The whole content is replaced, so anything in the file besides these three values is lost on
    // saving.
    document->Clear();
    tinyxml2::XMLElement* root = document->NewElement("Sound");
    document->InsertFirstChild(root);
    const float values[3] = {masterVolume, bgmVolume, sfxVolume};
    for (int i = 0; i < 3; ++i)
    {
        tinyxml2::XMLElement* element = document->NewElement(volumeKeys[i]);
        element->SetText(FormatVolume(values[i]).c_str());
        root->InsertEndChild(element);
    }
    FileSystem::SaveDocument(*document, userPath);
}

std::string AudioSystem::FormatVolume(float volume)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(volume));
    // This cuts instead of rounding: 0.79 becomes "0.790000" and then "0.7", which is the value
    // the next run starts with.
    return std::string(text).substr(0, 3);
}

void AudioSystem::ResetSystem()
{
    for (EmitterManager& record : emitters)
        StopSound(record);
}

// ---- Registry and sound table ----

void AudioSystem::RegisterEmitter(AudioEmitter* emitter)
{
    // push_back may move the records, so a reference from FindEmitterManager does not survive
    // another registration.
    emitters.push_back({emitter, false, 0, emitter->ChannelGroup});
}

void AudioSystem::UnregisterEmitter(AudioEmitter* emitter)
{
    auto found = std::find_if(emitters.begin(), emitters.end(),
                              [emitter](const EmitterManager& record) { return record.emitter == emitter; });
    if (found == emitters.end())
        return;
    // The record is the only place that knows the slot, so it must be stopped before it is erased.
    StopSound(*found);
    emitters.erase(found);
}

AudioSystem::EmitterManager& AudioSystem::FindEmitterManager(AudioEmitter* emitter)
{
    for (EmitterManager& record : emitters)
        if (record.emitter == emitter)
            return record;
    DebugSystem::ThrowError("FindSoundGroup : No sound group");
}

AudioSystem::ChannelGroup* AudioSystem::FindChannelGroup(const std::string& name)
{
    auto found = channelGroups.find(name);
    return found != channelGroups.end() ? &found->second : nullptr;
}

AudioSystem::ChannelGroup& AudioSystem::CreateGroup(const std::string& registeredName, const std::string& mixerName)
{
    ChannelGroup group;
    group.name = mixerName;
    // Before Initialize a failure is tolerated: the group is stored anyway with whatever handle it
    // got. Afterwards it is fatal.
    if (mixer->CreateChannelGroup(mixerName, &group.group) != MixerResult::Ok && initialized)
        DebugSystem::ThrowError("ChannelGroup : Failed to set up channel");
    ChannelGroup& stored = channelGroups.emplace(registeredName, group).first->second;
    ApplyGroupVolume(stored);
    return stored;
}

void AudioSystem::RegisterChannelGroup(AudioEmitter* emitter)
{
    const std::string& name = emitter->ChannelGroup;
    if (channelGroups.count(name) != 0)
        return;
    if (channelGroups.size() >= static_cast<std::size_t>(maxChannelGroups))
        DebugSystem::ThrowError("RegisterChannelGroup : Max number of channels reached");
    CreateGroup(name, name);
}

const AudioSystem::SoundEntry* AudioSystem::FindSound(const std::string& name) const
{
    for (const SoundEntry& entry : sounds)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

AudioSystem::AudioDebugEntry* AudioSystem::FindDebugEntry(const std::string& name)
{
    for (AudioDebugEntry& entry : debugEntries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

void AudioSystem::LogMissingClip(const std::string& text, const std::string& name)
{
    // insert reports true only for a new name. Effects and music share this set, so a name missing
    // as an effect is not logged again when asked for as music.
    if (reportedMissing.insert(name).second)
        DebugSystem::LogAndPrint(text);
}

bool AudioSystem::CreateFmodSound(AudioEmitter* emitter)
{
    const SoundEntry* entry = FindSound(emitter->AudioClip);
    if (entry == nullptr)
    {
        // The old sound is dropped with its name, so the emitter cannot go on playing its previous
        // clip under the new one's name.
        emitter->sound = MixerSound();
        emitter->soundClip.clear();
        LogMissingClip("CreateFmodSound : " + emitter->AudioClip + " not valid", emitter->AudioClip);
        return false;
    }
    emitter->sound = entry->sound;
    emitter->soundClip = entry->name;
    if (AudioDebugEntry* debug = FindDebugEntry(entry->name))
        ++debug->timesSet;
    return true;
}

// ---- Effects ----

void AudioSystem::PlaySound(EmitterManager& record)
{
    const NotedCall noted("PlaySound", record.emitter->AudioClip);
    // Its own slot is given back first, so an emitter can restart even when it held the last of 20
    // busy slots; it also keeps one emitter from holding two.
    StopSound(record);
    AudioEmitter* emitter = record.emitter;
    if (!initialized)
    {
        emitter->IsPlaying = false;
        return;
    }

    // An emitter read from a level file knows its clip's name only.
    if (emitter->soundClip != emitter->AudioClip || !emitter->sound.IsValid())
    {
        // CreateFmodSound fills sound and soundClip, so the next start of the same clip skips this
        // block.
        if (emitter->AudioClip.empty() || !CreateFmodSound(emitter))
        {
            if (emitter->AudioClip.empty())
                LogMissingClip("PlaySound : Failed to play sound (no clip set)", "");
            emitter->IsPlaying = false;
            emitter->Ended = true;
            return;
        }
    }

    ChannelGroup* group = FindChannelGroup(emitter->ChannelGroup);
    if (group == nullptr)
        group = &CreateGroup(emitter->ChannelGroup, "");

    // Takes the lowest free slot: with 0 and 1 in use and 2 free, slot becomes 2 and the loop
    // ends.
    int slot = -1;
    for (int i = 0; i < slotsPerGroup && slot < 0; ++i)
        if (!group->inUse[static_cast<std::size_t>(i)])
            slot = i;
    if (slot < 0)
    {
        // Every slot busy: this effect is dropped, the game goes on.
        if (!group->reportedFull)
            DebugSystem::LogAndPrint("PlaySound : No channel available in group \"" + emitter->ChannelGroup +
                                     "\" for " + emitter->AudioClip);
        group->reportedFull = true;
        emitter->IsPlaying = false;
        emitter->Ended = true;
        return;
    }

    MixerChannel& channel = group->channels[static_cast<std::size_t>(slot)];
    if (mixer->PlaySound(emitter->sound, group->group, false, &channel) != MixerResult::Ok)
    {
        std::cout << "gg sound" << std::endl;
        DebugSystem::ThrowError("PlaySound : Failed to play sound " + emitter->AudioClip);
    }
    group->inUse[static_cast<std::size_t>(slot)] = true;
    group->reportedFull = false;
    record.slot = slot;
    record.playing = true;
    record.groupName = emitter->ChannelGroup;
    if (AudioDebugEntry* debug = FindDebugEntry(emitter->AudioClip))
        ++debug->timesPlayed;

    // Volume here is the emitter's share alone; the effects and master volumes act through the
    // mixer group.
    channel.SetVolume(emitter->Volume);
    channel.SetPitch(emitter->Pitch);
    channel.SetLoopCount(emitter->Loop ? -1 : 0);
}

void AudioSystem::StopSound(EmitterManager& record)
{
    // Calling this for a record without a slot does nothing, which matters since slot still holds
    // an old number that another emitter may now use.
    if (!record.playing)
        return;
    if (ChannelGroup* group = FindChannelGroup(record.groupName))
    {
        group->channels[static_cast<std::size_t>(record.slot)].Stop();
        group->inUse[static_cast<std::size_t>(record.slot)] = false;
    }
    record.playing = false;
}

// ---- Music ----

void AudioSystem::SetBGM(const std::string& name)
{
    const NotedCall noted("SetBGM", name);
    StopBGM();
    const SoundEntry* entry = FindSound(name);
    if (entry == nullptr)
    {
        bgmName.clear();
        // Clearing the sound makes the PlayBGM that follows in SetAndPlayBGM return without
        // starting anything.
        bgmSound = MixerSound();
        LogMissingClip("SetAndPlayBGM : No such audio " + name, name);
        return;
    }
    bgmName = entry->name;
    bgmSound = entry->sound;
    if (AudioDebugEntry* debug = FindDebugEntry(bgmName))
        ++debug->timesSet;
}

void AudioSystem::PlayBGM()
{
    const NotedCall noted("PlayBGM", bgmName);
    // A second channel would loop for ever out of reach.
    StopBGM();
    if (!initialized || !bgmSound.IsValid())
        return;
    if (mixer->PlaySound(bgmSound, MixerGroup(), false, &bgmChannel) != MixerResult::Ok)
        DebugSystem::ThrowError("PlayBGM : Failed to play bgm");
    bgmChannel.SetLoopCount(-1);
    ApplyMusicVolume();
    if (AudioDebugEntry* debug = FindDebugEntry(bgmName))
        ++debug->timesPlayed;
}

void AudioSystem::SetAndPlayBGM(const std::string& name)
{
    const NotedCall noted("SetAndPlayBGM", name);
    SetBGM(name);
    PlayBGM();
}

void AudioSystem::PlayBGMOnce(const std::string& name)
{
    const NotedCall noted("PlayBGMOnce", name);
    SetBGM(name);
    PlayBGM();
    // PlayBGM has just set endless looping, so the count of 0 has to come after it.
    bgmChannel.SetLoopCount(0);
}

void AudioSystem::StopBGM()
{
    const NotedCall noted("StopBGM", bgmName);
    bgmChannel.Stop();
    // Without this reset the next track would start at the faded level and go on fading.
    bgmFading = false;
    bgmFadeLevel = 1.0f;
}

void AudioSystem::PauseBGM(bool paused)
{
    const NotedCall noted(paused ? "PauseBGM" : "ResumeBGM", bgmName);
    // Only the channel is held: a running fade keeps counting down in Update and can stop the
    // music while it is paused.
    bgmChannel.SetPaused(paused);
}

void AudioSystem::FadeOutBGM()
{
    const NotedCall noted("FadeOutBGM", bgmName);
    // A fade already running keeps its level, so it does not jump back up.
    bgmFading = true;
    bgmFadeRate = -1.0f;
}

// ---- Volumes ----

void AudioSystem::ApplyGroupVolume(ChannelGroup& group)
{
    // With a group level of 1, effects at 0.5 and master at 0.8, the mixer group gets 0.4.
    group.group.SetVolume(group.volume * sfxVolume * masterVolume);
}

void AudioSystem::ApplyMusicVolume()
{
    // For example, master 0.8, user music 0.5, track 0.5 and a half-finished fade of 0.5 give 0.8
    // x 0.5 x 0.5 x 0.5 = 0.1. A change to one of the four factors has to be followed by this call
    // to be heard.
    bgmChannel.SetVolume(masterVolume * bgmVolume * bgmTrackLevel * bgmFadeLevel);
}

void AudioSystem::SetMasterVolume(float volume)
{
    masterVolume = Clamp01(volume);
    for (auto& [name, group] : channelGroups)
        ApplyGroupVolume(group);
    ApplyMusicVolume();
}

void AudioSystem::SetBGMVolume(float volume)
{
    // The log gets the requested level before clamping, so 1.5 is noted as "1.5" although 1 is
    // used.
    const NotedCall noted("SetBGMVolume", FormatVolume(volume));
    bgmTrackLevel = Clamp01(volume);
    bgmFading = false;
    bgmFadeLevel = 1.0f;
    ApplyMusicVolume();
}

void AudioSystem::SetUserBGMVolume(float volume)
{
    bgmVolume = Clamp01(volume);
    ApplyMusicVolume();
}

void AudioSystem::SetSFXVolume(float volume)
{
    // Music plays outside the effect groups, on a default MixerGroup, so only the groups need the
    // new value.
    sfxVolume = Clamp01(volume);
    for (auto& [name, group] : channelGroups)
        ApplyGroupVolume(group);
}
