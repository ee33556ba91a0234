#pragma once
#include "scene/ScriptableBehaviour.h"

#include <vector>

class AudioEmitter;
class Instructions_MakeupMayhem_GameLogic;
class MakeupMayhem_Prop;
class ParticleEmitter;

// The demo's one face in the make-up comic, tagged "FACE": it has no time
// and no anger. Every prop put on counts towards the page's release; a prop
// leaving its collider breaks away and goes home.
class Instructions_MakeupMayhem_Face : public ScriptableBehaviour
{
public:
    explicit Instructions_MakeupMayhem_Face(GameObject* owner);

    void Awake() override;
    // The demo's game logic; the shared "PropEmitter", stopped.
    void Start() override;
    void OnCollisionExit(Collider2D* other) override;

    // On the face, counted; the count reaching exactly ten ends the page's
    // gameplay wait (again, each time it comes back to ten).
    void AddProp(MakeupMayhem_Prop* prop);
    // Its first entry out of the list, unparented, on no face.
    void RemoveProp(MakeupMayhem_Prop* prop);

    void RemoveFromOwner() override;

    AudioEmitter* audio = nullptr;
    ParticleEmitter* propEmitter = nullptr;
    Instructions_MakeupMayhem_GameLogic* gameLogic = nullptr;
    std::vector<MakeupMayhem_Prop*> props;
};
