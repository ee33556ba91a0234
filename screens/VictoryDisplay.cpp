/*
 * Plays the winner's screen over a frozen game. Awake takes the time and input holds and gathers
 * the child parts, Show queues the timeline of sound, pop-in, confetti, fans and curtain, and
 * OnDestroy gives the holds back. Because scaled time stands still, the queue and the animated
 * parts are switched to unscaled time. Show and Awake may come in either order. The curtain starts
 * from the player's input or from the end of the queue, whichever is first.
 */
#include "screens/VictoryDisplay.h"

#include "audio/AudioEmitter.h"
#include "engine/GameHolds.h"
#include "engine/TimeSystem.h"
#include "gameplay/Bloom.h"
#include "gameplay/InterpMovement.h"
#include "gameplay/Pulsate.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "platform/InputSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/ObjectManager.h"
#include "scene/StoredNumbers.h"
#include "scene/XmlValues.h"
#include "screens/LevelTransitionObj.h"

#include <imgui.h>

#include <iostream>
#include <string>

namespace
{
const BehaviourRegistration<VictoryDisplay> registration("VictoryDisplay");

// Indexed by the winner's number, so the order must match VictoryCharacter: 0 gives the Ponta
// picture.
const char* const portraits[VictoryCharacter::Count] = {
    "Data/Assets/Bighead/Bighead_Ponta.png",       "Data/Assets/Bighead/Bighead_Bellgirl.png",
    "Data/Assets/Bighead/Bighead_Chef.png",        "Data/Assets/Bighead/Bighead_LaundryLady.png",
    "Data/Assets/Bighead/Bighead_Deeva.png",       "Data/Assets/Bighead/Bighead_Bridesmaid.png",
    "Data/Assets/Bighead/Bighead_Girl.png",
};
const char* const emitterNames[3] = {"RedEmitter", "BlueEmitter", "YellowEmitter"};

// An exact child name, without the lookup's log line for a missing one.
GameObject* Child(GameObject* parent, const std::string& name)
{
    for (GameObject* child : parent->transform.GetChildren())
        if (child->name == name)
            return child;
    return nullptr;
}

const StoredField<VictoryDisplay> tunables[] = {
    {"BloomFirstScale", "Bloom First Scale", &VictoryDisplay::BloomFirstScale},
    {"BloomSecondScale", "Bloom Second Scale", &VictoryDisplay::BloomSecondScale},
    {"BloomEndScale", "Bloom End Scale", &VictoryDisplay::BloomEndScale},
    {"BloomExpandTime", "Bloom Expand Time", &VictoryDisplay::BloomExpandTime},
    {"BloomStillTime", "Bloom Still Time", &VictoryDisplay::BloomStillTime},
    {"BloomRetractTime", "Bloom Retract Time", &VictoryDisplay::BloomRetractTime},
    {"BloomRotations", "Bloom Rotations", &VictoryDisplay::BloomRotations},
    {"FanInterval", "Fan Interval", &VictoryDisplay::FanInterval},
};
}

VictoryDisplay::VictoryDisplay(GameObject* owner) : ScriptableBehaviour(owner, "VictoryDisplay"), steps(this)
{
    // On scaled time the queue would never advance, since Awake freezes it.
    steps.useRawTime = true;
}

const char* VictoryDisplay::PortraitPath(int winner)
{
    if (winner < 0 || winner >= VictoryCharacter::Count)
        return nullptr;
    return portraits[winner];
}

bool VictoryDisplay::HoldsTimeScale()
{
    // Asks the displays themselves instead of keeping a counter, so one whose Awake has not run
    // yet does not count.
    if (ObjectManager* manager = ObjectManager::Get())
        for (VictoryDisplay* display : manager->FindObjectsOfType<VictoryDisplay>())
            if (display->holdingTime)
                return true;
    return false;
}

// ---- Lifecycle ----

void VictoryDisplay::Awake()
{
    // Also the rest of this frame: its scaled time was taken before the freeze.
    GameHolds::Freeze(this);
    Time::scaledFrameTime = 0.0f;
    holdingTime = true;

    bloom = owner->GetBehaviour<Bloom>();
    if (bloom != nullptr)
        bloom->unscaledTime = true;
    if (Pulsate* pulsate = owner->GetBehaviour<Pulsate>())
        pulsate->unscaledTime = true;
    steps.useRawTime = true;

    if (GameObject* icon = Child(owner, "HeadIcon"))
        headIcon = icon->GetComponent<SpriteRenderer>();
    // Children are named from zero: "Fan0", "Fan1" and so on. A missing one leaves a null slot
    // that StartNextFan passes over.
    for (std::size_t k = 0; k < fans.size(); ++k)
        if (GameObject* fan = Child(owner, "Fan" + std::to_string(k)))
            if ((fans[k] = fan->GetBehaviour<InterpMovement>()) != nullptr)
                fans[k]->unscaledTime = true;

    owner->transform.SetWorldPosition({0.0f, -1.5f});
    // Show may have come first.
    ShowPortrait();

    // Emitters that are active from the start are stopped and emptied here, so no confetti shows
    // before StartConfetti turns them on.
    for (std::size_t k = 0; k < emitters.size(); ++k)
        if (GameObject* child = Child(owner, emitterNames[k]))
            if ((emitters[k] = child->GetComponent<ParticleEmitter>()) != nullptr && emitters[k]->active)
            {
                emitters[k]->isEmitting_ = false;
                emitters[k]->isPaused_ = false;
                emitters[k]->ResetParticles();
            }

    GameHolds::HoldInput(this);
}

void VictoryDisplay::Start()
{
    GameObject* filter = Child(owner, "Filter");
    if (filter == nullptr)
        return;
    // Detached first, so that the position and scale set below are the filter's own and not
    // relative to the owner, which Awake has moved to y -1.5.
    owner->transform.RemoveChild(filter);
    filter->active = true;
    filter->transform.SetWorldPosition({0.0f, 0.0f});
    filter->transform.localScale = {1.0f, 1.0f};
    filter->transform.SetLinearMap();
}

void VictoryDisplay::Update()
{
    // The queue runs before the hook, so a hook armed by a step is already polled in the same
    // frame.
    steps.Update();
    if (frameHook != nullptr)
        (this->*frameHook)();
}

void VictoryDisplay::OnDestroy()
{
    // Both holds are keyed by this object, so they must be returned with the same pointer that
    // Awake passed. Starting the curtain does not return them; they last until the display is
    // destroyed.
    GameHolds::Unfreeze(this);
    holdingTime = false;
    GameHolds::ReleaseInput(this);
}

// ---- Showing ----

void VictoryDisplay::Show(int winner)
{
    owner->active = true;
    std::cout << winner << " creating" << std::endl;
    character = winner;
    lastShownCharacter = winner;
    // Does nothing before Awake has found the icon; Awake then calls it again with the character
    // kept here. A repeated Show changes the picture but does not queue the timeline twice.
    ShowPortrait();
    if (shown)
        return;
    shown = true;
    steps.AddStep(&VictoryDisplay::PlayEndSound, 0.0f);
    steps.AddStep(&VictoryDisplay::StartPopIn, BloomExpandTime);
    steps.AddStep(&VictoryDisplay::StartConfetti, 0.0f);
    for (std::size_t k = 0; k < fans.size(); ++k)
        steps.AddStep(&VictoryDisplay::StartNextFan, FanInterval);
    // Both entries set the same hook; the second is there for its time in the queue. Without any
    // input, the last step starts the curtain by itself.
    steps.AddStep(&VictoryDisplay::ArmConfirm, 0.5f);
    steps.AddStep(&VictoryDisplay::ArmConfirm, 3.0f);
    steps.AddStep(&VictoryDisplay::StartCurtain, 0.0f);
}

void VictoryDisplay::ShowPortrait()
{
    if (headIcon == nullptr)
        return;
    // A number outside the portrait range gives null, and the icon keeps the picture it has.
    if (const char* path = PortraitPath(character))
        headIcon->SetTexture(true, true, path, 1.0f, 1.0f);
}

void VictoryDisplay::PlayEndSound()
{
    endSound = owner->AddComponent<AudioEmitter>();
    endSound->PlayAudioClip("SFX_GameEnd.wav");
}

void VictoryDisplay::StartPopIn()
{
    if (bloom != nullptr)
    {
        // A bloom still running is reset before its settings are replaced.
        if (bloom->IsRunning())
            bloom->Reset();
        bloom->firstFactor = BloomFirstScale;
        bloom->secondFactor = BloomSecondScale;
        bloom->expandTime = BloomExpandTime;
        bloom->stillTime = BloomStillTime;
        bloom->retractTime = BloomRetractTime;
        bloom->turns = WholeToInt(BloomRotations);
        bloom->pulseAfter = true;
        // An end scale of 0 is replaced by 0.001, so the display never ends at exactly zero size;
        // 1.2 stays 1.2.
        bloom->Play(0.001f, BloomEndScale == 0.0f ? 0.001f : BloomEndScale);
    }
    if (Pulsate* pulsate = owner->GetBehaviour<Pulsate>())
        pulsate->factor = 1.03f;
}

void VictoryDisplay::StartConfetti()
{
    for (ParticleEmitter* emitter : emitters)
    {
        if (emitter == nullptr)
            continue;
        if (emitter->active)
        {
            emitter->isEmitting_ = true;
            emitter->isPaused_ = false;
        }
        // Set on inactive emitters too, so one switched on later also moves during the freeze.
        emitter->affectedByTimeScale = false;
    }
}

void VictoryDisplay::StartNextFan()
{
    if (nextFan < static_cast<int>(fans.size()))
        if (InterpMovement* fan = fans[static_cast<std::size_t>(nextFan)])
            fan->Play();
    // Counts on even when the slot is null, so a missing fan costs its turn and does not block the
    // ones after it.
    ++nextFan;
}

void VictoryDisplay::ArmConfirm() { frameHook = &VictoryDisplay::WaitForConfirm; }

void VictoryDisplay::WaitForConfirm()
{
    if (!anyInput)
        return;
    SetActive(false);
    StartCurtain();
}

void VictoryDisplay::StartCurtain()
{
    // Stops the polling, so WaitForConfirm cannot call this again on a later frame.
    frameHook = nullptr;
    SetActive(false);
    if (curtainStarted)
        return;
    // Input and the queue's last step can both lead here; the flag lets only the first create a
    // transition object.
    curtainStarted = true;
    if (ObjectManager* manager = ObjectManager::Get())
        if (GameObject* curtain = manager->Instantiate("LevelTransitionObject", {0.0f, 0.0f}, nullptr))
            if (LevelTransitionObj* transition = curtain->GetBehaviour<LevelTransitionObj>())
                transition->Begin("TransitionLevelv2");
}

// ---- Stored form and panel ----

void VictoryDisplay::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(tunables, *this, document, parent);
}

void VictoryDisplay::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(tunables, *this, element);
    const std::string object = owner != nullptr ? owner->name : std::string("(no object)");
    // The turns are stored as a float but StartPopIn hands them to the bloom as an int, so a
    // loaded value is checked here against the bloom's own bounds, in either direction.
    BloomRotations = CheckStoredWhole(BloomRotations, -Bloom::MaxStoredTurns, Bloom::MaxStoredTurns, 0.0f,
                                      {"VictoryDisplay::Deserialize", object}, "BloomRotations");
}

void VictoryDisplay::Inspect()
{
    InspectStoredFields(tunables, *this);
}

void VictoryDisplay::RemoveFromOwner() { owner->RemoveBehaviour<VictoryDisplay>(); }
