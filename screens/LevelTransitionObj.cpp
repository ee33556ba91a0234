/*
 * Moves a pair of black panels over the screen as a chain of steps held in a member function
 * pointer, which Update calls each frame. Reset, run when the object is read from a file, starts
 * the opening chain: panels apart, white fading, object destroyed. Begin starts the closing chain:
 * panels together, a short wait, then the named level is loaded. The steps count raw frame time
 * because the curtain itself freezes the game's scaled time.
 */
#include "screens/LevelTransitionObj.h"

#include "engine/GameHolds.h"
#include "engine/TimeSystem.h"
#include "graphics/SpriteRenderer.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"

namespace
{
const BehaviourRegistration<LevelTransitionObj> registration("LevelTransitionObj");

void PlaceMask(SpriteRenderer* mask, float x)
{
    if (mask != nullptr)
        mask->owner->transform.SetWorldPosition({x, 0.0f});
}

void ShowMask(SpriteRenderer* mask, bool shown)
{
    if (mask != nullptr)
        mask->owner->active = shown;
}
}

LevelTransitionObj::LevelTransitionObj(GameObject* owner) : ScriptableBehaviour(owner, "LevelTransitionObj") {}

// A curtain counts from its Awake on, although the freeze itself comes only in Start, and stops
// counting at Release.
bool LevelTransitionObj::HoldsTimeScale()
{
    if (ObjectManager* manager = ObjectManager::Get())
        for (LevelTransitionObj* curtain : manager->FindObjectsOfType<LevelTransitionObj>())
            if (curtain->holdingTime)
                return true;
    return false;
}

// ---- Lifecycle ----

void LevelTransitionObj::Deserialize(tinyxml2::XMLElement* element)
{
    FindMasks();
    Reset();
}

void LevelTransitionObj::Awake()
{
    // A curtain the editor added was never read; its panels are found here.
    FindMasks();
    holdingTime = true;
    GameHolds::HoldInput(this);
}

void LevelTransitionObj::Start()
{
    // The frame's scaled time was taken before the freeze; the behaviours
    // still to run this frame must see the game stopped too.
    GameHolds::Freeze(this);
    Time::scaledFrameTime = 0.0f;
    GameHolds::HoldInput(this);
}

void LevelTransitionObj::Update() { (this->*step)(); }

void LevelTransitionObj::OnDestroy()
{
    // Only this curtain's own holds go: a menu opened over it keeps the
    // game and the players' input where it holds them.
    GameHolds::Unfreeze(this);
    GameHolds::ReleaseInput(this);
}

void LevelTransitionObj::RemoveFromOwner() { owner->RemoveBehaviour<LevelTransitionObj>(); }

// Runs from both Deserialize and Awake; the null tests keep the first mask found, so the second
// run only fills gaps.
void LevelTransitionObj::FindMasks()
{
    for (GameObject* child : owner->transform.GetChildren())
    {
        if (child->name == "LeftBlackMask" && leftMask == nullptr)
            leftMask = child->GetComponent<SpriteRenderer>();
        else if (child->name == "RightBlackMask" && rightMask == nullptr)
            rightMask = child->GetComponent<SpriteRenderer>();
        else if (child->name == "WhiteMask" && whiteMask == nullptr)
            whiteMask = child->GetComponent<SpriteRenderer>();
    }
}

void LevelTransitionObj::PlacePanels(float offset)
{
    PlaceMask(leftMask, -offset);
    PlaceMask(rightMask, offset);
}

// Gives back the time only. The input hold stays until OnDestroy, so players cannot act while the
// curtain still exists.
void LevelTransitionObj::Release()
{
    GameHolds::Unfreeze(this);
    holdingTime = false;
}

// ---- Starting ----

void LevelTransitionObj::Reset()
{
    step = &LevelTransitionObj::StepOpenCurtains;
    ShowMask(leftMask, true);
    ShowMask(rightMask, true);
    PlacePanels(closedOffset);
    // The white keeps the colour its file gives it.
    ShowMask(whiteMask, true);
    owner->active = true;
    SetActive(true);
}

void LevelTransitionObj::Begin(const std::string& levelLabel)
{
    step = &LevelTransitionObj::StepCloseCurtains;
    levelName = levelLabel;
    lastBegunLevel = levelLabel;
    loadRequested = false;
    ShowMask(leftMask, true);
    ShowMask(rightMask, true);
    PlacePanels(openOffset);
    ShowMask(whiteMask, false);
    owner->active = true;
    SetActive(true);
}

// ---- Steps, in raw time ----

void LevelTransitionObj::StepOpenCurtains()
{
    timer += Time::frameTime;
    if (timer >= moveTime)
    {
        PlacePanels(openOffset);
        step = &LevelTransitionObj::StepFadeWhite;
        timer = 0.0f;
        // Without this return the line below would run with the timer just zeroed and put the
        // panels back at closedOffset. StepCloseCurtains returns early for the same reason,
        // mirrored.
        return;
    }
    PlacePanels(closedOffset + (openOffset - closedOffset) * (timer / moveTime));
}

void LevelTransitionObj::StepFadeWhite()
{
    timer += Time::frameTime;
    // With a fadeTime of 2, half a second gives 0.75. The end is pinned to 0 so that a late frame
    // cannot produce a negative alpha.
    const float alpha = timer >= fadeTime ? 0.0f : 1.0f - timer / fadeTime;
    if (whiteMask != nullptr)
    {
        for (int k = 0; k < 3; ++k)
            whiteMask->sprite.colour[k] = 1.0f;
        whiteMask->sprite.colour[3] = alpha;
    }
    if (timer >= fadeTime)
    {
        Release();
        // The object is switched off at once, so this step runs no more.
        if (ObjectManager* manager = ObjectManager::Get())
            manager->Destroy(owner);
    }
}

void LevelTransitionObj::StepCloseCurtains()
{
    timer += Time::frameTime;
    if (timer >= moveTime)
    {
        PlacePanels(closedOffset);
        step = &LevelTransitionObj::StepLoadLevel;
        timer = 0.0f;
        return;
    }
    PlacePanels(openOffset + (closedOffset - openOffset) * (timer / moveTime));
}

void LevelTransitionObj::StepLoadLevel()
{
    timer += Time::frameTime;
    // The closed panels stand for loadWait before the load. This step stays current afterwards, so
    // loadRequested keeps later frames from asking again, until Begin clears it.
    if (timer < loadWait || loadRequested)
        return;
    loadRequested = true;
    if (LevelManagerSystem* levels = LevelManagerSystem::Get())
        levels->LoadLevel(levelName);
    Release();
}
