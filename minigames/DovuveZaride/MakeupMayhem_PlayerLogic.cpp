/*
 * Turns one player's input and collision callbacks into the carrying and placing of props. Start
 * looks up the other hand and the game and binds the actions; after that, contacts decide which
 * prop is lit, which face lies under the hand and which directions are open, and the actions work
 * on that state. A carried prop is tied to its hand by heldProp, by the prop's own holder and by
 * being a child of the hand object, so grabbing, releasing and sending home must change all three
 * together. The game's judging flag shuts out UseProp and lets Update take the held prop away.
 */
#include "minigames/DovuveZaride/MakeupMayhem_PlayerLogic.h"

#include "audio/AudioEmitter.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/DovuveZaride/MakeupMayhem_Face.h"
#include "minigames/DovuveZaride/MakeupMayhem_GameLogic.h"
#include "minigames/DovuveZaride/MakeupMayhem_HandMoves.h"
#include "minigames/DovuveZaride/MakeupMayhem_Prop.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"

namespace
{
const BehaviourRegistration<MakeupMayhem_PlayerLogic> registration("MakeupMayhem_PlayerLogic");

// One table serves Serialize, Deserialize and Inspect, so a field added here reaches all three.
// Speed and SmackForce are static, so their entries point at the single shared value and not into
// this hand.
const StoredField<MakeupMayhem_PlayerLogic> storedFields[] = {
    {"IsPonta", "Is Ponta", &MakeupMayhem_PlayerLogic::IsPonta},
    {"Speed", "Speed", &MakeupMayhem_PlayerLogic::Speed},
    {"SmackForce", "SmackForce", &MakeupMayhem_PlayerLogic::SmackForce},
};

// Awake uses this to leave the effect at rest until UseProp emits it. An absent or inactive
// emitter is left untouched.
void StopEmitter(ParticleEmitter* emitter)
{
    if (emitter == nullptr || !emitter->active)
        return;
    emitter->isEmitting_ = false;
    emitter->isPaused_ = false;
    emitter->Stop();
    emitter->ResetParticles();
}
} // namespace

MakeupMayhem_PlayerLogic::MakeupMayhem_PlayerLogic(GameObject* owner)
    : ScriptableBehaviour(owner, "MakeupMayhem_PlayerLogic")
{
}

// ---- Lifecycle ----

void MakeupMayhem_PlayerLogic::Awake()
{
    audio = owner->AddComponent<AudioEmitter>();
    if (GameObject* hand = owner->transform.GetChildByName("Hand"))
        handSprite = hand->GetComponent<SpriteRenderer>();
    particles = owner->GetComponent<ParticleEmitter>();
    StopEmitter(particles);
    Play(IsPonta ? "P1Idle" : "P2Idle");
    smackArmed = false;
    smackTime = 0.0f;
}

void MakeupMayhem_PlayerLogic::Start()
{
    ObjectManager* objects = ObjectManager::Get();
    // The object's name, not IsPonta, decides which hand is the other one. Under any further name
    // the search is skipped and otherHandCollider stays null.
    const char* other = owner->name == "Player1" ? "Player2" : owner->name == "Player2" ? "Player1" : nullptr;
    if (objects != nullptr && other != nullptr)
        if (GameObject* otherHand = objects->FindObject(other))
            if (GameObject* box = otherHand->transform.GetChildByName("ColliderBox"))
                otherHandCollider = box->GetComponent<Collider2D>();
    if (otherHandCollider != nullptr)
        otherHandCollider->owner->tag = "PLAYER";
    // IsPonta selects the player record inside this call, so it must already hold its stored value
    // when Start runs.
    inputHandler = MakeupMayhem_HandMoves::BindActions(*this);
    if (objects != nullptr)
    {
        const std::vector<MakeupMayhem_GameLogic*> games = objects->FindObjectsOfType<MakeupMayhem_GameLogic>();
        gameLogic = games.empty() ? nullptr : games.front();
    }
    MakeupMayhem_HandMoves::AllowAll(*this);
}

void MakeupMayhem_PlayerLogic::Update()
{
    if (smackTime > 0.0f)
        smackTime -= Time::scaledFrameTime;
    if (smackArmed && smackTime <= 0.0f)
        smackArmed = false;
    if (!Judging())
        return;
    // A face being judged is left alone: whatever a hand holds goes home.
    Play(IsPonta ? "P1Idle" : "P2Idle");
    if (heldProp != nullptr)
    {
        // ReturnHome unparents and moves the prop but leaves holder alone, so both ends of the
        // link are cleared here. Otherwise the prop at home would still name this hand as its
        // holder.
        MakeupMayhem_Prop* prop = heldProp;
        prop->ReturnHome();
        prop->holder = nullptr;
        heldProp = nullptr;
    }
}

// Without a game this is false, so the hand can still take and place props.
bool MakeupMayhem_PlayerLogic::Judging() const { return gameLogic != nullptr && gameLogic->judging; }

// Does nothing when that animation is already current, since Update asks for the idle one on each
// frame of judging.
void MakeupMayhem_PlayerLogic::Play(const char* animation)
{
    if (handSprite != nullptr && handSprite->GetCurrentAnimationName() != animation)
        handSprite->PlayAnimation(animation);
}

// ---- Bound actions ----

void MakeupMayhem_PlayerLogic::MoveHandLeft()
{
    // The position is set directly, not through the body, so the canMove flag is what stops the
    // hand at a wall. With Speed 5 and a scaled frame time of 0.02 one call moves it 0.1 units.
    MakeupMayhem_HandMoves::Move(owner, canMoveLeft, {-1.0f, 0.0f}, Speed);
}

void MakeupMayhem_PlayerLogic::MoveHandRight()
{
    MakeupMayhem_HandMoves::Move(owner, canMoveRight, {1.0f, 0.0f}, Speed);
}

void MakeupMayhem_PlayerLogic::MoveHandUp() { MakeupMayhem_HandMoves::Move(owner, canMoveUp, {0.0f, 1.0f}, Speed); }

void MakeupMayhem_PlayerLogic::MoveHandDown()
{
    MakeupMayhem_HandMoves::Move(owner, canMoveDown, {0.0f, -1.0f}, Speed);
}

// One action both takes and puts down: an empty hand goes through the first branch and returns, a
// full one falls through to the placing below. An empty hand with no lit prop does nothing.
void MakeupMayhem_PlayerLogic::UseProp()
{
    if (Judging())
        return;
    if (heldProp == nullptr)
    {
        if (highlightedProp == nullptr)
            return;
        Play(IsPonta ? "P1Select" : "P2Select");
        if (highlightedProp->face != nullptr)
        {
            if (audio != nullptr)
                audio->PlayAudioClip("SFX_Pop.wav");
            highlightedProp->face->RemoveProp(highlightedProp);
        }
        else
        {
            if (audio != nullptr)
                audio->PlayAudioClip("SFX_Click.wav");
            // The other hand must let go first, or its heldProp would still point at the prop this
            // hand is about to carry.
            if (highlightedProp->holder != nullptr && highlightedProp->holder != this)
                highlightedProp->holder->ReleaseProp();
        }
        GrabProp();
        return;
    }
    Play(IsPonta ? "P1Idle" : "P2Idle");
    // ReleaseProp clears heldProp, so the pointer is kept for the placing that follows.
    MakeupMayhem_Prop* prop = heldProp;
    ReleaseProp();
    if (face != nullptr)
    {
        if (audio != nullptr)
            audio->PlayAudioClip("SFX_Magic.wav");
        if (particles != nullptr)
            particles->Emit("", 0.0f);
        // The face's list, the parenting and the prop's face pointer describe one fact and are set
        // together. The pointer also keeps the prop lit through its own Update, and tells the next
        // hand to take it off through the face.
        face->props.push_back(prop);
        face->owner->transform.AddChild(prop->owner);
        prop->face = face;
    }
    else
        prop->ReturnHome();
}

void MakeupMayhem_PlayerLogic::ReleaseProp()
{
    if (heldProp == nullptr)
        return;
    GameObject* object = heldProp->owner;
    if (GameObject* parent = object->transform.GetParent())
        parent->transform.RemoveChild(object);
    heldProp->holder = nullptr;
    heldProp = nullptr;
}

void MakeupMayhem_PlayerLogic::GrabProp()
{
    // Detaches an earlier prop before heldProp is overwritten; from UseProp the hand is already
    // empty and this does nothing.
    ReleaseProp();
    if (highlightedProp == nullptr)
        return;
    heldProp = highlightedProp;
    owner->transform.AddChild(heldProp->owner);
    heldProp->holder = this;
}

// ---- Contacts ----

void MakeupMayhem_PlayerLogic::OnCollisionEnter(Collider2D* other)
{
    GameObject* object = MakeupMayhem_HandMoves::OwnerOf(other);
    if (object == nullptr)
        return;
    MakeupMayhem_HandMoves::HighlightOnEnter(*this, *object);
    if (object->tag == "FACE")
    {
        face = object->GetBehaviour<MakeupMayhem_Face>();
        if (face != nullptr)
        {
            // The hand joins the list before the face counts its hands; OnCollisionExit undoes
            // this through RemovePlayer.
            face->hands.push_back(this);
            face->CountHands();
        }
    }
    if (MakeupMayhem_HandMoves::TouchWall(*this, *object, true))
        // A wall also takes away whatever push the hand had; a hand without
        // a body has none to take.
        if (RigidBody2D* body = owner->GetComponent<RigidBody2D>())
            body->SetForce({0.0f, 0.0f}, 0.0f);
}

void MakeupMayhem_PlayerLogic::OnCollisionStay(Collider2D* other)
{
    GameObject* object = MakeupMayhem_HandMoves::OwnerOf(other);
    if (object == nullptr)
        return;
    // Also lights a prop when none is lit, for example when the hand has left the lit one but
    // still touches another.
    MakeupMayhem_HandMoves::HighlightOnStay(*this, *object);
    if (smackArmed && other == otherHandCollider)
        Smack(other);
}

void MakeupMayhem_PlayerLogic::OnCollisionExit(Collider2D* other)
{
    GameObject* object = MakeupMayhem_HandMoves::OwnerOf(other);
    if (object == nullptr)
        return;
    MakeupMayhem_HandMoves::HighlightOnExit(*this, *object);
    if (object->tag == "FACE")
    {
        if (MakeupMayhem_Face* left = object->GetBehaviour<MakeupMayhem_Face>())
            left->RemovePlayer(this);
        face = nullptr;
    }
    // Leaving a wall reopens only the direction that wall had closed, so in a corner the other
    // wall still holds.
    MakeupMayhem_HandMoves::TouchWall(*this, *object, false);
}

void MakeupMayhem_PlayerLogic::Smack(Collider2D* other)
{
    smackArmed = false;
    GameObject* otherHand = other->owner->transform.GetParent();
    if (otherHand == nullptr)
        return;
    if (MakeupMayhem_PlayerLogic* victim = otherHand->GetBehaviour<MakeupMayhem_PlayerLogic>())
        victim->ReleaseProp();
    // Pushed away from this hand.
    const Vector2 push = (otherHand->transform.GetWorldPosition() - owner->transform.GetWorldPosition()) * SmackForce;
    if (RigidBody2D* body = otherHand->GetComponent<RigidBody2D>())
        body->AddForce(push, 0.0f);
}

// ---- Stored form and panel ----

void MakeupMayhem_PlayerLogic::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void MakeupMayhem_PlayerLogic::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void MakeupMayhem_PlayerLogic::Inspect() { InspectStoredFields(storedFields, *this); }

void MakeupMayhem_PlayerLogic::RemoveFromOwner() { RemoveExactBehaviour<MakeupMayhem_PlayerLogic>(owner); }
