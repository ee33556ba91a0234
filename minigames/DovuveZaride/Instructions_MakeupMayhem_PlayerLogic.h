#pragma once
#include "scene/ScriptableBehaviour.h"

class InputHandler;
class Instructions_MakeupMayhem_Face;
class Instructions_MakeupMayhem_GameLogic;
class MakeupMayhem_Prop;
class ParticleEmitter;
class SpriteRenderer;

// A hand of the make-up comic's demo: it moves inside the walls, lights the
// props it touches, takes one (ActionDown) and puts it on the demo face or
// sends it home. No judging, no sounds, no smack; its picture is on the
// child "Sprite", and its Speed is the demo's own.
class Instructions_MakeupMayhem_PlayerLogic : public ScriptableBehaviour
{
public:
    explicit Instructions_MakeupMayhem_PlayerLogic(GameObject* owner);

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(Collider2D* other) override;
    void OnCollisionExit(Collider2D* other) override;
    void OnCollisionStay(Collider2D* other) override;

    // ---- Bound actions ----
    void MoveHandLeft();
    void MoveHandRight();
    void MoveHandUp();
    void MoveHandDown();
    void UseProp();

    void ReleaseProp();
    void GrabProp();

    // "IsPonta", then the demo's shared "Speed".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // The demo hands' own, apart from the game's hands; the last read wins.
    static inline float Speed = 0.0f;

    bool IsPonta = false;
    ParticleEmitter* particles = nullptr;
    SpriteRenderer* sprite = nullptr;
    Instructions_MakeupMayhem_GameLogic* gameLogic = nullptr;
    MakeupMayhem_Prop* highlightedProp = nullptr;
    MakeupMayhem_Prop* heldProp = nullptr;
    Instructions_MakeupMayhem_Face* face = nullptr;
    bool canMoveLeft = true;
    bool canMoveRight = true;
    bool canMoveUp = true;
    bool canMoveDown = true;
    InputHandler* inputHandler = nullptr;

private:
    void Play(const char* animation);
};
