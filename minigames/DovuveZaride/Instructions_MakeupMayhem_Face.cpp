/*
 * Keeps the props placed on the demonstration face of an instruction page and lets the page
 * continue once enough have been added. AddProp parents a prop to the face and counts it in the
 * game logic found by Start; OnCollisionExit sends a listed prop home with a sound and a particle
 * burst when it leaves the face. The props list and each prop's demoFace pointer are set and
 * cleared together.
 */
#include "minigames/DovuveZaride/Instructions_MakeupMayhem_Face.h"

#include "audio/AudioEmitter.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/ParticleEmitter.h"
#include "minigames/DovuveZaride/Instructions_MakeupMayhem_GameLogic.h"
#include "minigames/DovuveZaride/MakeupMayhem_Prop.h"
#include "physics/Collider2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "screens/InstructionPage.h"

#include <algorithm>

namespace
{
const BehaviourRegistration<Instructions_MakeupMayhem_Face> registration("Instructions_MakeupMayhem_Face");
} // namespace

Instructions_MakeupMayhem_Face::Instructions_MakeupMayhem_Face(GameObject* owner)
    : ScriptableBehaviour(owner, "Instructions_MakeupMayhem_Face")
{
}

void Instructions_MakeupMayhem_Face::Awake()
{
    audio = owner->AddComponent<AudioEmitter>();
    owner->tag = "FACE";
}

void Instructions_MakeupMayhem_Face::Start()
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return;
    const std::vector<Instructions_MakeupMayhem_GameLogic*> games =
        objects->FindObjectsOfType<Instructions_MakeupMayhem_GameLogic>();
    // Without a game logic object props still attach, but nothing is counted or released.
    gameLogic = games.empty() ? nullptr : games.front();
    if (GameObject* emitter = objects->FindObject("PropEmitter"))
        propEmitter = emitter->GetComponent<ParticleEmitter>();
    // The emitter starts stopped and empty, so particles appear only when a prop leaves the face.
    if (propEmitter != nullptr && propEmitter->active)
    {
        propEmitter->isEmitting_ = false;
        propEmitter->isPaused_ = false;
        propEmitter->Stop();
        propEmitter->ResetParticles();
    }
}

void Instructions_MakeupMayhem_Face::OnCollisionExit(Collider2D* other)
{
    GameObject* object = other != nullptr ? other->owner : nullptr;
    if (object == nullptr || object->tag != "PROP")
        return;
    MakeupMayhem_Prop* prop = object->GetBehaviour<MakeupMayhem_Prop>();
    // A prop that merely passes over the face was never added, so its exit is ignored.
    if (prop == nullptr || std::find(props.begin(), props.end(), prop) == props.end())
        return;
    if (audio != nullptr)
        audio->PlayAudioClip("SFX_GlassBottle.wav");
    if (propEmitter != nullptr)
    {
        // The burst is placed before ReturnHome, while the prop is still where it left the face.
        propEmitter->owner->transform.SetWorldPosition(object->transform.GetWorldPosition());
        propEmitter->Emit("", 0.0f);
    }
    prop->ReturnHome();
    RemoveProp(prop);
}

void Instructions_MakeupMayhem_Face::AddProp(MakeupMayhem_Prop* prop)
{
    if (prop == nullptr)
        return;
    // The prop must not be listed already: duplicates are not checked, and RemoveProp erases one
    // entry per call.
    props.push_back(prop);
    owner->transform.AddChild(prop->owner);
    prop->demoFace = this;
    if (gameLogic == nullptr)
        return;
    // This counts additions, not props now on the face; RemoveProp does not lower it.
    ++gameLogic->propCount;
    // The test is for equality, so additions beyond the target do not release the page again.
    if (gameLogic->propCount == Instructions_MakeupMayhem_GameLogic::PropsToRelease)
    {
        ++gameLogic->releases;
        InstructionPage::ReleaseGameplayWait();
    }
}

void Instructions_MakeupMayhem_Face::RemoveProp(MakeupMayhem_Prop* prop)
{
    // An unlisted prop is left alone, so a repeated removal does nothing and cannot detach it from
    // another parent.
    auto found = std::find(props.begin(), props.end(), prop);
    if (found == props.end())
        return;
    props.erase(found);
    if (GameObject* parent = prop->owner->transform.GetParent())
        parent->transform.RemoveChild(prop->owner);
    prop->demoFace = nullptr;
}

void Instructions_MakeupMayhem_Face::RemoveFromOwner() { RemoveExactBehaviour<Instructions_MakeupMayhem_Face>(owner); }
