#pragma once
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

#include <vector>

class AudioEmitter;
class MakeupMayhem_GameLogic;
class MakeupMayhem_PlayerLogic;
class MakeupMayhem_Prop;
class ParticleEmitter;
class SpriteRenderer;

// A guest's face in the make-up game, tagged "FACE". While in play it counts
// its time down; hands holding props over it make it angry, and an angry
// face loses its time faster and shakes the props on it, which may break
// away. When its time is out the game judges it.
class MakeupMayhem_Face : public ScriptableBehaviour
{
public:
    explicit MakeupMayhem_Face(GameObject* owner);

    void Awake() override;
    // Takes the shared "PropEmitter" and stops it.
    void Start() override;
    void Update() override;
    // A prop of this face leaving its collider breaks away and goes home.
    void OnCollisionExit(Collider2D* other) override;

    // Out of the list (a prop not in it is left alone), unparented, on no face.
    void RemoveProp(MakeupMayhem_Prop* prop);
    // Every prop home with a puff, on no face; the list empty.
    void ClearProps();
    // The hands over the face that hold a prop; exactly two start the face's
    // own emitter, any other count stops it.
    int CountHands();
    // Takes a hand off the face, then counts again; null or absent: nothing.
    void RemovePlayer(MakeupMayhem_PlayerLogic* hand);
    // Calm: the face at the centre. Angry: the face and each prop on it
    // moved by a fresh offset within 0.1 on each axis.
    void JitterProps(bool angry);

    // "angerMeterMin", "angerMeterMax", "angryValue", "angerRate",
    // "angerTime", then the shared "centerPosX", "centerPosY", "duration".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // One offset of the angry jitter from four draws of the 15-bit
    // generator: a sign for x and for y (odd +1, even -1), then a size for
    // each, within 0.1.
    static Vector2 JitterOffset();
    // Puts the face's shared emitter at a place and bursts once.
    void Puff(Vector2 at);

    // ---- Shared by every face: the last face read sets them ----
    static inline float duration = 0.0f;
    static inline Vector2 centerPosition{0.0f, 0.0f};

    SpriteRenderer* sprite = nullptr;
    AudioEmitter* audio = nullptr;
    bool inPlay = false;
    std::vector<MakeupMayhem_Prop*> props;
    std::vector<MakeupMayhem_PlayerLogic*> hands;
    MakeupMayhem_GameLogic* gameLogic = nullptr;
    ParticleEmitter* ownEmitter = nullptr;
    ParticleEmitter* propEmitter = nullptr;
    float anger = 0.0f;
    float angerMeterMin = 0.0f;
    float angerMeterMax = 0.0f;
    float angryValue = 0.0f;
    float angerRate = 0.0f;
    float calmDownRate = 0.0f;
    float timer = 0.0f;
    float angerTime = 0.0f;
};
