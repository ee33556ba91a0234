#pragma once
#include "scene/ScriptableBehaviour.h"

class AudioEmitter;
class Collider2D;
class InputHandler;
class MakeupMayhem_Face;
class MakeupMayhem_GameLogic;
class MakeupMayhem_Prop;
class ParticleEmitter;
class SpriteRenderer;

// A player's hand in the make-up game: Ponta's ("IsPonta", the object
// "Player1") or the Girl's ("Player2"). It moves freely inside the walls
// (the four held directions), and ActionDown takes the lit prop (off the
// shelf, the face or the other hand) or lets go of the held one: over a face
// it goes on the face, elsewhere it goes home. While a face is judged the
// hand drops what it holds and refuses props. Contacts need a body and a
// collider on the hand object itself.
class MakeupMayhem_PlayerLogic : public ScriptableBehaviour
{
public:
    explicit MakeupMayhem_PlayerLogic(GameObject* owner);

    void Awake() override;
    // Finds the other hand's "ColliderBox", binds the player's input and
    // finds the game.
    void Start() override;
    void Update() override;
    void OnCollisionEnter(Collider2D* other) override;
    void OnCollisionExit(Collider2D* other) override;
    void OnCollisionStay(Collider2D* other) override;

    // ---- Bound actions ----
    void MoveHandLeft();
    void MoveHandRight();
    void MoveHandUp();
    void MoveHandDown();
    void UseProp();

    // The held prop unparented with no holder; the hand holds nothing.
    void ReleaseProp();
    // Lets go of anything held and takes the lit prop into the hand.
    void GrabProp();
    bool Judging() const;

    // "IsPonta", then the shared "Speed" and "SmackForce".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // ---- Shared by both hands: the last hand read sets them ----
    static inline float Speed = 0.0f; // world units per second
    static inline float SmackForce = 0.0f;

    bool IsPonta = false;
    MakeupMayhem_GameLogic* gameLogic = nullptr;
    MakeupMayhem_Prop* highlightedProp = nullptr;
    MakeupMayhem_Prop* heldProp = nullptr;
    MakeupMayhem_Face* face = nullptr;
    // Nothing arms the smack; what it does once armed is kept ready.
    bool smackArmed = false;
    float smackTime = 0.0f;
    ParticleEmitter* particles = nullptr;
    SpriteRenderer* handSprite = nullptr;
    AudioEmitter* audio = nullptr;
    Collider2D* otherHandCollider = nullptr;
    InputHandler* inputHandler = nullptr;
    bool canMoveLeft = true;
    bool canMoveRight = true;
    bool canMoveUp = true;
    bool canMoveDown = true;

private:
    void Play(const char* animation);
    void Smack(Collider2D* other);
};
