/*
 * Keeps a looping clip in step with the time scale. Play and Stop record in wantsPlaying what the
 * script asked for, while Update moves between tracking and pausedByTimeStop. Each access to the
 * sound goes through Emitter, which may replace the stored pointer.
 */
#include "gameplay/Footsteps.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "engine/TimeSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

namespace
{
const BehaviourRegistration<Footsteps> registration("Footsteps");
}

// The stored pointer is only compared with the object's present emitter, not read through, since
// the old one may be gone.
AudioEmitter* Footsteps::Emitter()
{
    // Re-taken when the one we had was removed from the object.
    if (emitter == nullptr || owner->GetComponent<AudioEmitter>() != emitter)
    {
        emitter = owner->AddComponent<AudioEmitter>();
        emitter->SetLoop(true);
    }
    return emitter;
}

void Footsteps::Awake() { Emitter(); }

void Footsteps::Update()
{
    if (tracking)
    {
        if (Time::timeScale == 0.0f)
        {
            tracking = false;
            pausedByTimeStop = true;
            Emitter()->PauseClip();
        }
    }
    else if (pausedByTimeStop && Time::timeScale == 1.0f)
    {
        // A scale between 0 and 1, such as 0.5, meets neither test, so the steps stay paused. A
        // Stop made during the freeze has cleared wantsPlaying, so nothing resumes.
        tracking = true;
        pausedByTimeStop = false;
        if (wantsPlaying)
            Emitter()->Play();
    }
}

void Footsteps::Play(const std::string& clip)
{
    wantsPlaying = true;
    Emitter()->PlayAudioClip(clip);
}

void Footsteps::Stop()
{
    wantsPlaying = false;
    AudioEmitter* steps = Emitter();
    // A paused sound still holds its channel: stopping frees it too.
    if (!steps->IsPlaying && !steps->Pause)
        return;
    steps->IsPlaying = false;
    steps->Pause = false;
    if (AudioSystem* audio = AudioSystem::Get())
        audio->StopSound(audio->FindEmitterManager(steps));
}
