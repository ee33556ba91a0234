/*
 * Drives one demo hand from bound actions and collision contacts. Contacts keep track of the prop
 * and the face under the hand, and UseProp acts on whatever they last recorded: an empty hand
 * takes the highlighted prop, a full one lets go of it. Holding is recorded on both sides, in the
 * hand's heldProp and the prop's demoHolder, and the prop's object is a child of the hand
 * meanwhile, so GrabProp and ReleaseProp change all three together.
 */
#include "minigames/DovuveZaride/Instructions_MakeupMayhem_PlayerLogic.h"

#include "gameplay/ExactRemoval.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/DovuveZaride/Instructions_MakeupMayhem_Face.h"
#include "minigames/DovuveZaride/Instructions_MakeupMayhem_GameLogic.h"
#include "minigames/DovuveZaride/MakeupMayhem_HandMoves.h"
#include "minigames/DovuveZaride/MakeupMayhem_Prop.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"

#include <iostream>

namespace
{
const BehaviourRegistration<Instructions_MakeupMayhem_PlayerLogic> registration(
    "Instructions_MakeupMayhem_PlayerLogic");

// One table serves saving, loading and the panel, so a field added here reaches all three. Speed
// is static: reading it for one hand sets it for both.
const StoredField<Instructions_MakeupMayhem_PlayerLogic> storedFields[] = {
    {"IsPonta", "Is Ponta", &Instructions_MakeupMayhem_PlayerLogic::IsPonta},
    {"Speed", "Speed", &Instructions_MakeupMayhem_PlayerLogic::Speed},
};
} // namespace

Instructions_MakeupMayhem_PlayerLogic::Instructions_MakeupMayhem_PlayerLogic(GameObject* owner)
    : ScriptableBehaviour(owner, "Instructions_MakeupMayhem_PlayerLogic")
{
}

// The demo's hand pictures are the other way round from the game's.
void Instructions_MakeupMayhem_PlayerLogic::Awake()
{
    if (GameObject* child = owner->transform.GetChildByName("Sprite"))
        sprite = child->GetComponent<SpriteRenderer>();
    particles = owner->GetComponent<ParticleEmitter>();
    // The emitter starts stopped and empty; UseProp bursts it when a prop lands on a face.
    if (particles != nullptr && particles->active)
    {
        particles->isEmitting_ = false;
        particles->isPaused_ = false;
        particles->Stop();
        particles->ResetParticles();
    }
    Play(IsPonta ? "P2Idle" : "P1Idle");
}

void Instructions_MakeupMayhem_PlayerLogic::Start()
{
    inputHandler = MakeupMayhem_HandMoves::BindActions(*this);
    if (ObjectManager* objects = ObjectManager::Get())
    {
        const std::vector<Instructions_MakeupMayhem_GameLogic*> games =
            objects->FindObjectsOfType<Instructions_MakeupMayhem_GameLogic>();
        // Without a game logic the hand still works; UseProp then just leaves the count alone.
        gameLogic = games.empty() ? nullptr : games.front();
    }
    MakeupMayhem_HandMoves::AllowAll(*this);
}

void Instructions_MakeupMayhem_PlayerLogic::Play(const char* animation)
{
    // An animation already running is left alone, so asking for it again does not restart it.
    if (sprite != nullptr && sprite->GetCurrentAnimationName() != animation)
        sprite->PlayAnimation(animation);
}

// ---- Bound actions ----

void Instructions_MakeupMayhem_PlayerLogic::MoveHandLeft()
{
    // Each of the four moves passes its own flag with its own unit direction, while Speed is
    // common to all.
    MakeupMayhem_HandMoves::Move(owner, canMoveLeft, {-1.0f, 0.0f}, Speed);
}

void Instructions_MakeupMayhem_PlayerLogic::MoveHandRight()
{
    MakeupMayhem_HandMoves::Move(owner, canMoveRight, {1.0f, 0.0f}, Speed);
}

void Instructions_MakeupMayhem_PlayerLogic::MoveHandUp()
{
    MakeupMayhem_HandMoves::Move(owner, canMoveUp, {0.0f, 1.0f}, Speed);
}

void Instructions_MakeupMayhem_PlayerLogic::MoveHandDown()
{
    MakeupMayhem_HandMoves::Move(owner, canMoveDown, {0.0f, -1.0f}, Speed);
}

void Instructions_MakeupMayhem_PlayerLogic::UseProp()
{
    if (heldProp == nullptr)
    {
        if (highlightedProp == nullptr)
            return;
        Play(IsPonta ? "P2Select" : "P1Select");
        // A prop on the face is taken off it first, and one in the other hand is released by that
        // hand first. Otherwise the old holder would keep a pointer to a prop that now hangs on
        // this hand.
        if (highlightedProp->demoFace != nullptr)
        {
            // Taking a prop off lowers the count, so lifting one and putting it back gains
            // nothing: 9 goes to 8, then to 9 again.
            if (gameLogic != nullptr)
                --gameLogic->propCount;
            highlightedProp->demoFace->RemoveProp(highlightedProp);
        }
        else if (highlightedProp->demoHolder != nullptr && highlightedProp->demoHolder != this)
            highlightedProp->demoHolder->ReleaseProp();
        GrabProp();
        return;
    }
    Play(IsPonta ? "P2Idle" : "P1Idle");
    // ReleaseProp clears heldProp, so the pointer is kept here. The release comes first so that
    // the prop is off the hand before the face takes it or it goes home.
    MakeupMayhem_Prop* prop = heldProp;
    ReleaseProp();
    if (face != nullptr)
    {
        if (particles != nullptr)
            particles->Emit("", 0.0f);
        face->AddProp(prop);
    }
    else
        prop->ReturnHome();
}

void Instructions_MakeupMayhem_PlayerLogic::ReleaseProp()
{
    if (heldProp == nullptr)
        return;
    GameObject* object = heldProp->owner;
    if (GameObject* parent = object->transform.GetParent())
        parent->transform.RemoveChild(object);
    // The prop's link back is cleared while heldProp still points to it. An empty hand returns
    // above, which lets GrabProp call this unconditionally.
    heldProp->demoHolder = nullptr;
    heldProp = nullptr;
}

void Instructions_MakeupMayhem_PlayerLogic::GrabProp()
{
    // Whatever the hand holds is let go even when nothing is highlighted to replace it.
    ReleaseProp();
    if (highlightedProp == nullptr)
        return;
    heldProp = highlightedProp;
    owner->transform.AddChild(heldProp->owner);
    heldProp->demoHolder = this;
}

// ---- Contacts ----

void Instructions_MakeupMayhem_PlayerLogic::OnCollisionEnter(Collider2D* other)
{
    GameObject* object = MakeupMayhem_HandMoves::OwnerOf(other);
    if (object == nullptr)
        return;
    MakeupMayhem_HandMoves::HighlightOnEnter(*this, *object);
    if (object->tag == "FACE")
    {
        std::cout << "Colliding with face | " << object->name << std::endl;
        // If the tagged object lacks the demo face behaviour this becomes null, and a prop let go
        // there is sent home.
        face = object->GetBehaviour<Instructions_MakeupMayhem_Face>();
    }
    MakeupMayhem_HandMoves::TouchWall(*this, *object, true);
}

void Instructions_MakeupMayhem_PlayerLogic::OnCollisionStay(Collider2D* other)
{
    if (GameObject* object = MakeupMayhem_HandMoves::OwnerOf(other))
        MakeupMayhem_HandMoves::HighlightOnStay(*this, *object);
}

void Instructions_MakeupMayhem_PlayerLogic::OnCollisionExit(Collider2D* other)
{
    GameObject* object = MakeupMayhem_HandMoves::OwnerOf(other);
    if (object == nullptr)
        return;
    MakeupMayhem_HandMoves::HighlightOnExit(*this, *object);
    // Leaving an object tagged "FACE" clears the pointer without comparing it, which fits a demo
    // with a single face.
    if (object->tag == "FACE")
        face = nullptr;
    MakeupMayhem_HandMoves::TouchWall(*this, *object, false);
}

// ---- Stored form and panel ----

void Instructions_MakeupMayhem_PlayerLogic::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void Instructions_MakeupMayhem_PlayerLogic::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void Instructions_MakeupMayhem_PlayerLogic::Inspect() { InspectStoredFields(storedFields, *this); }

void Instructions_MakeupMayhem_PlayerLogic::RemoveFromOwner()
{
    RemoveExactBehaviour<Instructions_MakeupMayhem_PlayerLogic>(owner);
}
