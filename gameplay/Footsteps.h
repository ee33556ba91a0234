#pragma once
#include "scene/ScriptableBehaviour.h"

#include <string>

class AudioEmitter;

// A looping footstep sound on the object's AudioEmitter (added when it has
// none), started and stopped by the character's script. It falls silent
// while the game is frozen (time scale 0) and comes back only once the time
// scale is exactly 1 again, and only if it was wanted when the game froze
// or since.
class Footsteps : public ScriptableBehaviour
{
public:
    explicit Footsteps(GameObject* owner) : ScriptableBehaviour(owner, "Footsteps") {}

    // Gets or adds the emitter and makes it loop.
    void Awake() override;
    // Pauses at time scale 0; resumes at exactly 1.
    void Update() override;

    // Loops the clip ("SFX_Footsteps_Walk.wav", "SFX_Footsteps_Run.wav").
    void Play(const std::string& clip);
    void Stop();

    AudioEmitter* emitter = nullptr;
    bool tracking = true;
    bool pausedByTimeStop = false;
    bool wantsPlaying = false;

private:
    // The object's emitter, got or added (and set to loop) on first use, so
    // a script may play steps before this behaviour's Awake.
    AudioEmitter* Emitter();
};
