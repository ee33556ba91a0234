/*
 * Runs one face's turn: a clock, an anger level and the props stuck on it. The game logic puts a
 * face in play and sets its timer; Update then raises or lowers anger by the number of hands
 * holding props over it, and calls the game logic back when time runs out. Anger feeds back into
 * play by draining the clock faster and shaking the props, which can push one out of the collider
 * and so off the face. A prop's face pointer and this face's list must change together.
 */
#include "minigames/DovuveZaride/MakeupMayhem_Face.h"

#include "audio/AudioEmitter.h"
#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/DovuveZaride/MakeupMayhem_GameLogic.h"
#include "minigames/DovuveZaride/MakeupMayhem_PlayerLogic.h"
#include "minigames/DovuveZaride/MakeupMayhem_Prop.h"
#include "physics/Collider2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"

#include <imgui.h>

#include <algorithm>

namespace
{
const BehaviourRegistration<MakeupMayhem_Face> registration("MakeupMayhem_Face");

// Saving and loading use this table, but Inspect lists its fields by hand, so a new field needs
// adding in both places.
const StoredField<MakeupMayhem_Face> storedFields[] = {
    {"angerMeterMin", "Anger Min", &MakeupMayhem_Face::angerMeterMin},
    {"angerMeterMax", "Anger Max", &MakeupMayhem_Face::angerMeterMax},
    {"angryValue", "Anger value", &MakeupMayhem_Face::angryValue},
    {"angerRate", "Anger increase rate per hand", &MakeupMayhem_Face::angerRate},
    {"angerTime", "Anger timer decrease", &MakeupMayhem_Face::angerTime},
    {"centerPosX", "Center Position X", &MakeupMayhem_Face::centerPosition.x},
    {"centerPosY", "Center Position Y", &MakeupMayhem_Face::centerPosition.y},
    {"duration", "Duration", &MakeupMayhem_Face::duration},
};

// A null or inactive emitter is left untouched.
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

MakeupMayhem_Face::MakeupMayhem_Face(GameObject* owner) : ScriptableBehaviour(owner, "MakeupMayhem_Face") {}

void MakeupMayhem_Face::Awake()
{
    sprite = owner->GetComponent<SpriteRenderer>();
    audio = owner->AddComponent<AudioEmitter>();
    ownEmitter = owner->GetComponent<ParticleEmitter>();
    StopEmitter(ownEmitter);
    owner->tag = "FACE";
    inPlay = false;
    timer = 0.0f;
    anger = 0.0f;
    CountHands();
}

void MakeupMayhem_Face::Start()
{
    // If no "PropEmitter" is found the pointer stays null and Puff does nothing.
    if (ObjectManager* objects = ObjectManager::Get())
        if (GameObject* emitter = objects->FindObject("PropEmitter"))
            propEmitter = emitter->GetComponent<ParticleEmitter>();
    StopEmitter(propEmitter);
}

void MakeupMayhem_Face::Update()
{
    if (!inPlay)
        return;
    const float dt = Time::scaledFrameTime;
    // The clock is tested before it is lowered, so judging comes on the frame after it runs out.
    // Leaving play right after makes the call happen once per turn.
    if (!(timer > 0.0f))
    {
        if (gameLogic != nullptr)
            gameLogic->JudgeFace();
        inPlay = false;
        return;
    }
    // The count also switches the face's own emitter on or off, so this call matters beyond its
    // result.
    const int holding = CountHands();
    // Hands add up: with angerRate 5 and a 0.02 s frame, one hand adds 0.1 and two add 0.2.
    if (holding >= 1)
    {
        // One frame's rise may overshoot the top; the next frame puts it back.
        if (anger < angerMeterMax)
            anger += static_cast<float>(holding) * angerRate * dt;
        else
            anger = angerMeterMax;
    }
    else
    {
        // Anger falls twice as fast above the angry mark as below it: with angerRate 5, by 10 a
        // second and then by 5. Once at or under the minimum it is set to the minimum, so one
        // frame may dip below.
        calmDownRate = 2.0f * angerRate;
        if (anger > angryValue)
            anger -= calmDownRate * dt;
        else if (anger > angerMeterMin)
            anger -= angerRate * dt;
        else
            anger = angerMeterMin;
    }
    timer -= dt;
    if (anger >= angryValue)
    {
        if (sprite != nullptr && sprite->GetCurrentAnimationName() != "Angry")
            sprite->PlayAnimation("Angry");
        // This comes on top of the normal countdown. With angerTime 1 an angry face loses two
        // seconds per second, so 10 seconds left last only 5.
        timer -= angerTime * dt;
        JitterProps(true);
    }
    else
    {
        if (sprite != nullptr && sprite->GetCurrentAnimationName() != "Happy")
            sprite->PlayAnimation("Happy");
        JitterProps(false);
    }
}

void MakeupMayhem_Face::OnCollisionExit(Collider2D* other)
{
    GameObject* object = other != nullptr ? other->owner : nullptr;
    if (object == nullptr || object->tag != "PROP")
        return;
    MakeupMayhem_Prop* prop = object->GetBehaviour<MakeupMayhem_Prop>();
    // Props not on this face's list, such as one merely carried past, are ignored.
    if (prop == nullptr || std::find(props.begin(), props.end(), prop) == props.end())
        return;
    if (audio != nullptr)
        audio->PlayAudioClip("SFX_GlassBottle.wav");
    // The puff reads the prop's place, so it must come before ReturnHome.
    Puff(object->transform.GetWorldPosition());
    prop->ReturnHome();
    RemoveProp(prop);
}

void MakeupMayhem_Face::RemoveProp(MakeupMayhem_Prop* prop)
{
    auto found = std::find(props.begin(), props.end(), prop);
    if (found == props.end())
        return;
    props.erase(found);
    if (GameObject* parent = prop->owner->transform.GetParent())
        parent->transform.RemoveChild(prop->owner);
    prop->face = nullptr;
}

void MakeupMayhem_Face::ClearProps()
{
    // RemoveProp is not used here because it would erase from the vector this loop walks; the list
    // is emptied afterwards instead.
    for (MakeupMayhem_Prop* prop : props)
    {
        Puff(prop->owner->transform.GetWorldPosition());
        prop->ReturnHome();
        prop->face = nullptr;
    }
    props.clear();
}

int MakeupMayhem_Face::CountHands()
{
    int holding = 0;
    for (MakeupMayhem_PlayerLogic* hand : hands)
        if (hand != nullptr && hand->heldProp != nullptr)
            ++holding;
    // While two hands hold, the flags are simply set again on each count; any other number stops
    // the emitter and clears its particles.
    if (holding == 2)
    {
        if (ownEmitter != nullptr && ownEmitter->active)
        {
            ownEmitter->isEmitting_ = true;
            ownEmitter->isPaused_ = false;
        }
    }
    else
        StopEmitter(ownEmitter);
    return holding;
}

void MakeupMayhem_Face::RemovePlayer(MakeupMayhem_PlayerLogic* hand)
{
    auto found = std::find(hands.begin(), hands.end(), hand);
    if (hand == nullptr || found == hands.end())
        return;
    hands.erase(found);
    // Counting again at once updates the emitter even when the face is out of play and Update does
    // not count.
    CountHands();
}

Vector2 MakeupMayhem_Face::JitterOffset()
{
    // Both signs are drawn before both sizes. A draw of the 15-bit generator
    // over 327670 stays within 0.1.
    const float signX = Rand() % 2 == 1 ? 1.0f : -1.0f;
    const float signY = Rand() % 2 == 1 ? 1.0f : -1.0f;
    // A draw of 32767 gives the full 0.1, and 16384 gives about 0.05.
    const float x = signX * static_cast<float>(Rand()) / 327670.0f;
    const float y = signY * static_cast<float>(Rand()) / 327670.0f;
    return {x, y};
}

void MakeupMayhem_Face::JitterProps(bool angry)
{
    // The face's offset is always taken from the centre, so it trembles without drifting. The
    // props add theirs to where they already are, which shifts the local positions the game logic
    // later judges.
    Vector2 place = centerPosition;
    if (angry)
    {
        const Vector2 offset = JitterOffset();
        place = {place.x + offset.x, place.y + offset.y};
    }
    owner->transform.SetLocalPosition(place);
    if (!angry)
        return;
    // The props wander for as long as the face stays angry.
    for (MakeupMayhem_Prop* prop : props)
    {
        const Vector2 offset = JitterOffset();
        const Vector2 local = prop->owner->transform.GetLocalPosition();
        prop->owner->transform.SetLocalPosition({local.x + offset.x, local.y + offset.y});
    }
}

void MakeupMayhem_Face::Puff(Vector2 at)
{
    if (propEmitter == nullptr)
        return;
    // One emitter serves all puffs, so it is moved to the spot before each burst.
    propEmitter->owner->transform.SetWorldPosition(at);
    propEmitter->Emit("", 0.0f);
}

// ---- Stored form and panel ----

void MakeupMayhem_Face::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void MakeupMayhem_Face::Deserialize(tinyxml2::XMLElement* element) { ReadStoredFields(storedFields, *this, element); }

void MakeupMayhem_Face::Inspect()
{
    ImGui::InputFloat("Duration", &duration);
    ImGui::InputFloat("Anger Min", &angerMeterMin);
    ImGui::InputFloat("Anger Max", &angerMeterMax);
    ImGui::InputFloat("Anger value", &angryValue);
    ImGui::InputFloat("Anger increase rate per hand", &angerRate);
    ImGui::InputFloat("Anger timer decrease", &angerTime);
    // The two-float input starts at x and relies on y lying directly after it in Vector2.
    ImGui::InputFloat2("Center Position", &centerPosition.x);
}

void MakeupMayhem_Face::RemoveFromOwner() { RemoveExactBehaviour<MakeupMayhem_Face>(owner); }
