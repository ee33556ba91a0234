// Sound.xml in the user folder as the audio service reads it when it starts
// (with no sounds to decode, so the settings are all it reads).
#include "../FuzzSupport.h"

#include "audio/AudioSystem.h"
#include "engine/DebugExcept.h"
#include "platform/FileSystem.h"

#include <cmath>

namespace
{
bool Usable(float volume) { return std::isfinite(volume) && volume >= 0.0f && volume <= 1.0f; }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::EnterScratchGame(false);
    AudioSystem::SetOutputMode(MixerOutput::Manual);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FileSystem files;
    fuzz::WriteInput(UserFolder + "Sound.xml", data, size);
    FileSystem::ClearDocumentCache();
    AudioSystem audio;
    audio.Initialize();
    if (!Usable(audio.masterVolume) || !Usable(audio.bgmVolume) || !Usable(audio.sfxVolume))
        fuzz::Fail("a volume outside [0, 1] was taken");
    return 0;
}
