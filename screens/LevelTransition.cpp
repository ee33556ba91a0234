/*
 * Runs the screen as a state machine: Update dispatches on phase, and the intro and both exits
 * compute positions and alphas from sceneClock, so adding to the clock finishes what is running.
 * Awake collects the child objects by name, Start turns GameResults into bars and marks the last
 * as currentBar, and UpdateIntro animates what Start marked. Callbacks, keys and the pointer then
 * change the selection or the phase. Both exits go through UpdateExit, which loads the next level
 * or the main menu once the fade and the ride are over.
 */
#include "screens/LevelTransition.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/InputHandler.h"
#include "gameplay/PlayerProfile.h"
#include "gameplay/Playthrough.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/UIRenderer.h"
#include "platform/InputSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "scene/StoredFields.h"

#include <algorithm>
#include <cmath>

namespace
{
const BehaviourRegistration<LevelTransition> registration("LevelTransition");

constexpr const char* NextLevelYes = "Data/Assets/ElevatorScene/NextLevelYes.png";
constexpr const char* NextLevelNo = "Data/Assets/ElevatorScene/NextLevelNo.png";
constexpr const char* MainMenuYes = "Data/Assets/ElevatorScene/MainMenuYes.png";
constexpr const char* MainMenuNo = "Data/Assets/ElevatorScene/MainMenuNo.png";

// Bars stand from this height up, one this far above the other.
constexpr float barBaseY = -3.6f;
constexpr float barStep = 1.6f;
constexpr float barRestX = 3.8f;
constexpr float barStartX = 30.0f;

// The settings with their stored keys and panel labels.
const StoredField<LevelTransition> storedFields[] = {
    {"waitTime", "wait Time", &LevelTransition::waitTime},
    {"fadingTimer", "Fade Time", &LevelTransition::fadingTimer},
    {"slideBar", "Slide Time", &LevelTransition::slideBar},
    {"buttonTimer", "Button Time", &LevelTransition::buttonTimer},
    {"growthTime", "Icon Growth Time", &LevelTransition::growthTime},
    {"startToStopTime", "Elevator StartStop Time", &LevelTransition::startToStopTime},
    {"stopToEndTime", "Elevator StopEnd Time", &LevelTransition::stopToEndTime},
    {"startLocalPosition", "Start Position", &LevelTransition::startLocalPosition},
    {"stopLocalPosition", "Stop Position", &LevelTransition::stopLocalPosition},
    {"endLocalPosition", "End Position", &LevelTransition::endLocalPosition},
    {"elevatorTimer", "Elevator Shake Time", &LevelTransition::elevatorTimer},
    {"rangeOfMotion", "Elevator Shake Speed", &LevelTransition::rangeOfMotion},
};

bool ConfirmKeyPressed()
{
    return Input::IsKeyTriggered(KeyCode::Return) || Input::IsKeyTriggered(KeyCode::Space);
}

void SetSpriteTexture(SpriteRenderer* sprite, const std::string& path)
{
    if (sprite != nullptr)
        sprite->SetTexture(false, true, path, 1.0f, 1.0f);
}

void SetSizeScale(SpriteRenderer* sprite, float scale)
{
    if (sprite != nullptr)
        sprite->sprite.SetSize(scale, scale);
}

void Show(GameObject* object, bool shown)
{
    if (object != nullptr)
        object->active = shown;
}

void SetWorldScale(GameObject* object, const Vector2& scale)
{
    if (object != nullptr)
        object->transform.SetWorldScale(scale);
}
}

LevelTransition::LevelTransition(GameObject* owner) : Playable(owner, "LevelTransition") { IsPonta = true; }

std::string LevelTransition::GetLevelBarPath(int gameId)
{
    switch (gameId)
    {
    case MiniGameId::Bouquet:
        return "Data/Assets/ElevatorScene/BouquetBlitz.png";
    case MiniGameId::ZuvuzEruv:
        return "Data/Assets/ElevatorScene/TowelTime.png";
    case MiniGameId::ZaredErazezor:
        return "Data/Assets/ElevatorScene/DiscoTime.png";
    case MiniGameId::ZoduDarir:
        return "Data/Assets/ElevatorScene/FoodFightBar.png";
    case MiniGameId::DovuveZaride:
        return "Data/Assets/ElevatorScene/MakeupMayhemBar.png";
    // DuveZiradi has no case of its own and gets this bar, together with any id the switch does
    // not list.
    default:
        return "Data/Assets/ElevatorScene/RoomRentalBar.png";
    }
}

std::string LevelTransition::GetCharacterIconPath(int gameId)
{
    switch (gameId)
    {
    case MiniGameId::Bouquet:
        return "Data/Assets/Bighead/Bighead_Bridesmaid.png";
    case MiniGameId::ZuvuzEruv:
        return "Data/Assets/Icons/Icon_LaundryLady.png";
    case MiniGameId::ZaredErazezor:
        return "Data/Assets/Icons/Icon_Deeva.png";
    case MiniGameId::ZoduDarir:
        return "Data/Assets/Icons/Icon_Chef.png";
    case MiniGameId::DuveZiradi:
        return "Data/Assets/Icons/Icon_Mushroom.png";
    case MiniGameId::DovuveZaride:
        return "Data/Assets/Icons/Icon_YoungGirl.png";
    default:
        return "Data/Assets/Icons/Icon_Manager.png";
    }
}

bool LevelTransition::GamesRemain() const { return !noResults && GameResultCount < PlaythroughLevelCount; }

// ---- Lifecycle ----

void LevelTransition::Awake()
{
    // The music level a game left behind is not the elevator's; the user's
    // own music volume stays as saved.
    if (AudioSystem* audio = AudioSystem::Get())
    {
        audio->StopBGM();
        audio->SetBGMVolume(1.0f);
    }
    // Children are matched by exact name, so renaming one in the scene leaves its pointer null and
    // its part of the show is skipped. Numbered names count from 1 and the arrays from 0:
    // LevelBar1 goes to levelBars[0], Clouds3 to clouds[2].
    for (GameObject* child : owner->transform.GetChildren())
    {
        const std::string& childName = child->name;
        if (childName == "ElevatorController")
        {
            elevatorController = child;
            elevator = child->transform.GetChildByName("Elevator");
        }
        else if (childName == "BlackFade")
            blackFade = child->GetComponent<UIRenderer>();
        else if (childName == "PlayGameBtn")
            nextLevelButton = child->GetComponent<SpriteRenderer>();
        else if (childName == "MainMenu")
            mainMenuButton = child->GetComponent<SpriteRenderer>();
        else if (childName == "Particles")
        {
            particles = child;
            fireworks = child->GetComponent<ParticleEmitter>();
        }
        else if (childName == "Camera")
        {
            for (GameObject* part : child->transform.GetChildren())
                for (int i = 0; i < 3; ++i)
                {
                    const std::string number = std::to_string(i + 1);
                    if (part->name == "Shaft" + number)
                        shafts[static_cast<std::size_t>(i)] = part;
                    else if (part->name == "Clouds" + number)
                        clouds[static_cast<std::size_t>(i)] = part;
                }
        }
        else
            for (int i = 0; i < BarCount; ++i)
                if (childName == "LevelBar" + std::to_string(i + 1))
                    levelBars[static_cast<std::size_t>(i)] = child;
    }
    if (PlayerProfile* record = GetPlayerProfile(0))
        record->RegisterPlayer(this);
    EnableControls(false);
}

// Prepares the two badges of one bar. An earlier bar gets its final look at once; for the current
// bar the method also records in badge, secondBadge and tie what UpdateIntro has to grow.
void LevelTransition::ShowBadges(GameObject* bar, int outcome, int gameId, bool current)
{
    GameObject* ponta = bar->transform.GetChildByName("ScoreBadgePonta");
    GameObject* manager = bar->transform.GetChildByName("ScoreBadgeManager");
    if (manager != nullptr)
    {
        SpriteRenderer* icon = manager->GetComponent<SpriteRenderer>();
        SetSpriteTexture(icon, GetCharacterIconPath(gameId));
        // Bouquet's staff icon is the Bridesmaid's portrait, several times
        // an icon's size: drawn as it comes it would cover the bars around
        // it, so it takes the size of Ponta's badge beside it.
        SpriteRenderer* pontaIcon = ponta != nullptr ? ponta->GetComponent<SpriteRenderer>() : nullptr;
        // Both widths must be above zero before one divides the other, and the icon is only ever
        // shrunk: 512 against a badge of 128 gives a fit of 0.25, while an equal or narrower icon
        // is left alone.
        if (icon != nullptr && pontaIcon != nullptr && icon->sprite.frameSize.x > 0.0f &&
            pontaIcon->sprite.frameSize.x > 0.0f && icon->sprite.frameSize.x > pontaIcon->sprite.frameSize.x)
        {
            const float fit = pontaIcon->sprite.frameSize.x / icon->sprite.frameSize.x;
            icon->sprite.SetSize(fit, fit);
        }
    }
    // An outcome of 0 leaves only Ponta's badge, 1 only the manager's, and any other value passes
    // both tests and shows the two as a tie.
    if (!current)
    {
        Show(ponta, outcome != 1);
        Show(manager, outcome != 0);
        return;
    }
    // The badge of the game just played appears when its bar has arrived.
    if (outcome == 0)
    {
        badge = ponta;
        Show(manager, false);
    }
    else if (outcome == 1)
    {
        badge = manager;
        Show(manager, false);
        Show(ponta, false);
    }
    else
    {
        tie = true;
        badge = ponta;
        secondBadge = manager;
        Show(manager, false);
    }
    if (badge == nullptr)
        badge = secondBadge;
    // The full scale has to be read now, before UpdateIntro shrinks the badge to start its growth.
    // On a tie both badges grow to this one value.
    if (badge != nullptr)
        badgeTargetScale = badge->transform.GetWorldScale();
}

void LevelTransition::Start()
{
    const int count = std::min(GameResultCount, BarCount);
    noResults = count <= 0;
    for (GameObject* bar : levelBars)
        Show(bar, false);
    for (int i = 0; i < count; ++i)
    {
        GameObject* bar = levelBars[static_cast<std::size_t>(i)];
        if (bar == nullptr)
            continue;
        const GameResult& result = GameResults[i];
        Show(bar, true);
        SetSpriteTexture(bar->GetComponent<SpriteRenderer>(), GetLevelBarPath(result.MiniGameId));
        // Bars stack upwards in the order of GameResults: i = 2 gives -3.6 + 1.6 * 2 = -0.4. The
        // last one waits off to the right at barStartX, already at the height its slide will keep.
        const float y = barBaseY + barStep * static_cast<float>(i);
        const bool current = i == count - 1;
        if (current)
        {
            currentBar = bar;
            barTargetY = y;
            bar->transform.SetWorldPosition({barStartX, y});
        }
        else
            bar->transform.SetWorldPosition({barRestX, y});
        ShowBadges(bar, result.result, result.MiniGameId, current);
    }
    if (noResults || currentBar == nullptr)
    {
        // Nothing slides in and nothing grows.
        barArrived = true;
        badgeGrown = true;
        fireworksDone = true;
    }

    if (elevatorController != nullptr)
    {
        music = elevatorController->AddComponent<AudioEmitter>();
        music->SetLoop(true);
        music->PlayAudioClip("BGM_TransitionLevel.wav");
    }
    if (elevator != nullptr)
        effects = elevator->AddComponent<AudioEmitter>();
    if (fireworks != nullptr && fireworks->active)
        fireworks->Stop();
    PlaceElevator(startLocalPosition);
}

void LevelTransition::OnDestroy()
{
    Playable::OnDestroy();
    if (AudioSystem* audio = AudioSystem::Get())
        audio->StopBGM();
}

void LevelTransition::RemoveFromOwner() { RemoveExactBehaviour<LevelTransition>(owner); }

// ---- Controls ----

void LevelTransition::EnableControls(bool queued)
{
    if (inputHandler == nullptr)
        return;
    // The plain form adds the callbacks directly, as Awake needs; the queued form first clears
    // what the handler holds and then queues the same three. A new action belongs in both lists.
    if (!queued)
    {
        inputHandler->AddCallback(InputAction::Up, &LevelTransition::SelectNextLevel, this);
        inputHandler->AddCallback(InputAction::Down, &LevelTransition::SelectMainMenu, this);
        inputHandler->AddCallback(InputAction::ActionDown, &LevelTransition::Confirm, this);
        return;
    }
    inputHandler->ClearCallbacks();
    inputHandler->QueueCallback(InputAction::Up, &LevelTransition::SelectNextLevel, this);
    inputHandler->QueueCallback(InputAction::Down, &LevelTransition::SelectMainMenu, this);
    inputHandler->QueueCallback(InputAction::ActionDown, &LevelTransition::Confirm, this);
}

void LevelTransition::ResetButtonSizes()
{
    SetSizeScale(nextLevelButton, 1.0f);
    SetSizeScale(mainMenuButton, 1.0f);
}

void LevelTransition::SelectNextLevel()
{
    // The callbacks are bound from Awake on, so the phase test makes them count only while the
    // choice is offered. GamesRemain keeps a finished playthrough from selecting a button that
    // UpdateIntro has switched off.
    if (phase != Phase::Choice || !GamesRemain())
        return;
    // Only a real change swaps the textures and restarts the pulse at angle 0, where the size is
    // exactly 1. The button losing the highlight is reset because UpdateChoice scales only the
    // highlighted one.
    if (!nextLevelChosen)
    {
        SetSpriteTexture(nextLevelButton, NextLevelYes);
        SetSpriteTexture(mainMenuButton, MainMenuNo);
        pulseAngle = 0.0f;
        SetSizeScale(mainMenuButton, 1.0f);
    }
    nextLevelChosen = true;
}

void LevelTransition::SelectMainMenu()
{
    if (phase != Phase::Choice)
        return;
    if (nextLevelChosen)
    {
        SetSpriteTexture(nextLevelButton, NextLevelNo);
        SetSpriteTexture(mainMenuButton, MainMenuYes);
        pulseAngle = 0.0f;
        SetSizeScale(nextLevelButton, 1.0f);
    }
    nextLevelChosen = false;
}

void LevelTransition::Confirm()
{
    if (confirmedThisFrame)
        return;
    confirmedThisFrame = true;
    ResetButtonSizes();
    // The clock stands at 0 during the choice, so an exit begins at its start. In the other phases
    // the jump of 20 outlasts the default timers, since the intro and an exit take 10 seconds
    // each.
    if (phase == Phase::Choice)
        phase = nextLevelChosen && GamesRemain() ? Phase::ToNextLevel : Phase::ToMainMenu;
    else
        sceneClock += 20.0f;
}

void LevelTransition::PlayElevatorSound()
{
    if (elevatorSoundPlayed)
        return;
    elevatorSoundPlayed = true;
    if (effects == nullptr)
        return;
    effects->SetAudioClip("SFX_Elevator.wav");
    effects->SetPitch(1.0f);
    effects->SetVolume(0.5f);
    effects->Play();
}

// ---- Frames ----

void LevelTransition::LateUpdate() { confirmedThisFrame = false; }

void LevelTransition::Update()
{
    const float dt = Time::scaledFrameTime;
    // Jumps ahead from any phase. The phase is set before the switch, so UpdateNextLevel runs in
    // this same frame, and with 20 seconds on the clock its default fade and ride are already
    // complete.
    if (windowInputEnabled && Input::IsKeyTriggered(KeyCode::F2) && Input::IsKeyDown(KeyCode::LeftControl))
    {
        sceneClock += 20.0f;
        phase = Phase::ToNextLevel;
    }
    ScrollBackdrop(dt);
    switch (phase)
    {
    case Phase::Intro:
        UpdateIntro();
        break;
    case Phase::Choice:
        UpdateChoice();
        break;
    case Phase::ToNextLevel:
        UpdateNextLevel();
        break;
    case Phase::ToMainMenu:
        UpdateMainMenu();
        break;
    }
}

void LevelTransition::ScrollBackdrop(float dt)
{
    for (GameObject* shaft : shafts)
    {
        if (shaft == nullptr)
            continue;
        Vector2 position = shaft->transform.GetLocalPosition();
        position.y -= dt;
        // A whole wrap distance is added instead of setting a fixed position, which keeps the
        // overshoot and so the spacing between pieces: -10.9 becomes 10.7. Clouds wrap by 57.6,
        // three times 19.2, so -19.3 becomes 38.3.
        if (position.y < -10.8f)
            position.y += 21.6f;
        shaft->transform.SetLocalPosition(position);
    }
    for (GameObject* cloud : clouds)
    {
        if (cloud == nullptr)
            continue;
        Vector2 position = cloud->transform.GetLocalPosition();
        position.x -= 0.25f * dt;
        if (position.x < -19.2f)
            position.x += 57.6f;
        cloud->transform.SetLocalPosition(position);
    }
}

void LevelTransition::SetButtonsAlpha(float alpha)
{
    for (SpriteRenderer* button : {nextLevelButton, mainMenuButton})
        if (button != nullptr)
            button->sprite.colour[3] = std::clamp(alpha, 0.0f, 1.0f);
}

void LevelTransition::SetFadeAlpha(float alpha)
{
    if (blackFade != nullptr)
        blackFade->sprite.colour[3] = std::clamp(alpha, 0.0f, 1.0f);
}

void LevelTransition::PlaceElevator(float y)
{
    if (elevatorController != nullptr)
        elevatorController->transform.SetLocalPosition({ElevatorX, y});
}

// With the default timers the elevator stops at 4 s, the bar lands at 7, the badge is full size at
// 8 and the buttons are opaque at 10, which is also when the fade from black ends. The method
// returns while the slide or the growth is unfinished, so a jump of the clock passes through all
// the steps in one call.
void LevelTransition::UpdateIntro()
{
    const float dt = Time::scaledFrameTime;
    // A frame that long (a stall, a debugger) would skip the whole show.
    if (dt < 4.0f)
        sceneClock += dt;
    if (windowInputEnabled && ConfirmKeyPressed())
        Confirm();

    if (sceneClock > waitTime)
    {
        const float t = sceneClock - waitTime;
        // At 6 s, t is 4 of 8 and the alpha 0.5. A fadingTimer of 0 takes the else branch, so the
        // division is not reached.
        if (t < fadingTimer)
            SetFadeAlpha(1.0f - t / fadingTimer);
        else
        {
            SetFadeAlpha(0.0f);
            fadeDone = true;
        }
    }

    float g = 0.0f;
    if (sceneClock < startToStopTime)
        PlaceElevator(startLocalPosition + (stopLocalPosition - startLocalPosition) * sceneClock / startToStopTime);
    else
    {
        PlaceElevator(stopLocalPosition);
        // s is the time since the elevator stopped, g the time since the slide ended, negative
        // while the bar still moves. At 5.5 s, s is 1.5 and the bar stands at 30 - 26.2 * 1.5 / 3
        // = 16.9.
        const float s = sceneClock - startToStopTime;
        g = s - slideBar;
        if (currentBar != nullptr && !barArrived)
        {
            if (s < slideBar)
                currentBar->transform.SetWorldPosition({barStartX - (barStartX - barRestX) * s / slideBar, barTargetY});
            else
            {
                currentBar->transform.SetWorldPosition({barRestX, barTargetY});
                Show(badge, true);
                if (tie)
                    Show(secondBadge, true);
                barArrived = true;
            }
        }
    }
    if (!barArrived)
        return;

    // Runs once, in the call that lands the bar, because the badge moves with its bar and only now
    // is where the particles should burst. A tie uses up the flag without any effect.
    if (!fireworksDone)
    {
        fireworksDone = true;
        if (!tie)
        {
            if (particles != nullptr && badge != nullptr)
                particles->transform.SetWorldPosition(badge->transform.GetWorldPosition());
            if (fireworks != nullptr)
                fireworks->Emit("", 0.0f);
            if (effects != nullptr)
            {
                effects->SetAudioClip("SFX_Firework.wav");
                effects->SetPitch(1.0f);
                effects->SetVolume(0.8f);
                effects->Play();
            }
        }
    }
    if (!badgeGrown)
    {
        if (g < growthTime)
        {
            // Never quite zero: a zero scale cannot be undone by the transform.
            const float share = std::max(g / growthTime, 0.001f);
            SetWorldScale(badge, badgeTargetScale * share);
            if (tie)
                SetWorldScale(secondBadge, badgeTargetScale * share);
            return;
        }
        SetWorldScale(badge, badgeTargetScale);
        if (tie)
            SetWorldScale(secondBadge, badgeTargetScale);
        badgeGrown = true;
    }

    // b is the time the buttons have had to appear. With no results there is no slide or growth to
    // wait for, so it counts from the elevator's stop and the buttons begin at 4 s instead of 8.
    const float b = noResults ? sceneClock - startToStopTime : g - growthTime;
    if (!GamesRemain())
    {
        SetSpriteTexture(mainMenuButton, MainMenuYes);
        nextLevelChosen = false;
        if (nextLevelButton != nullptr)
            nextLevelButton->active = false;
    }
    // Without a current bar barArrived is true from the start, so this is reached during the ride
    // with b below 0; the max keeps the buttons invisible until their time comes.
    if (b < buttonTimer)
        SetButtonsAlpha(std::max(b, 0.0f) / buttonTimer);
    else
    {
        SetButtonsAlpha(1.0f);
        buttonsShown = true;
    }

    // The fade and the buttons run side by side and either may end last, so both are required.
    // Zeroing the clock gives the exits a fresh start, as UpdateChoice does not advance it.
    if (fadeDone && buttonsShown)
    {
        sceneClock = 0.0f;
        phase = Phase::Choice;
        if (GamesRemain())
            SetSpriteTexture(nextLevelButton, NextLevelYes);
    }
}

void LevelTransition::UpdateChoice()
{
    SpriteRenderer* highlighted = nextLevelChosen ? nextLevelButton : mainMenuButton;
    // The absolute sine swells the button between 1 and 1.08: angle 90 gives 1.08 and angle 180 is
    // back at 1. At 2 degrees a call one swell lasts 90 calls.
    SetSizeScale(highlighted, 1.0f + std::fabs(0.08f * std::sin(pulseAngle * 3.14159265f / 180.0f)));
    pulseAngle += 2.0f;
    if (pulseAngle > 360.0f)
        pulseAngle = 0.0f;

    GraphicsSystem* graphics = GraphicsSystem::Get();
    // The pointer is looked at only after it has moved. A mouse resting on one button would
    // otherwise undo a selection made through the input callbacks.
    if (mousePosition != lastPointer)
    {
        if (GamesRemain() && graphics != nullptr)
            if (GameObject* picked = graphics->PickWorldObject())
            {
                if (picked->name == "PlayGameBtn")
                    SelectNextLevel();
                else if (picked->name == "MainMenu")
                    SelectMainMenu();
            }
        lastPointer = mousePosition;
    }
    if (windowInputEnabled && ConfirmKeyPressed())
    {
        Confirm();
        return;
    }
    if (Input::IsMouseLeftTriggered() && graphics != nullptr)
        if (GameObject* picked = graphics->PickWorldObject())
        {
            // A click goes by the object under the pointer, not by the highlight. When no game
            // remains UpdateIntro has made nextLevelButton inactive, and a click on it does
            // nothing.
            if (picked->name == "PlayGameBtn" && nextLevelButton != nullptr && nextLevelButton->active)
            {
                ResetButtonSizes();
                phase = Phase::ToNextLevel;
            }
            else if (picked->name == "MainMenu")
            {
                ResetButtonSizes();
                phase = Phase::ToMainMenu;
            }
        }
}

// Serves both exits, which differ in where the elevator goes and in what is loaded. With the
// default timers the buttons are gone at 2 s, the elevator arrives at 4 and the black is complete
// at 10, so the load waits for the fade.
void LevelTransition::UpdateExit(float target)
{
    sceneClock += Time::scaledFrameTime;
    if (windowInputEnabled && ConfirmKeyPressed())
        Confirm();
    SetButtonsAlpha(1.0f - sceneClock / buttonTimer);
    // fadeDone may still be true from the intro. Clearing it until the new fade has ended keeps a
    // waitTime longer than stopToEndTime from finishing the exit early.
    if (sceneClock > waitTime)
    {
        const float t = (sceneClock - waitTime) / fadingTimer;
        SetFadeAlpha(t);
        fadeDone = t >= 1.0f;
    }
    else
        fadeDone = false;
    if (sceneClock < stopToEndTime)
    {
        PlaceElevator(stopLocalPosition + (target - stopLocalPosition) * sceneClock / stopToEndTime);
        elevatorArrived = false;
    }
    else
    {
        PlaceElevator(target);
        elevatorArrived = true;
        PlayElevatorSound();
    }
    if (!fadeDone || !elevatorArrived || exitRequested)
        return;
    exitRequested = true;
    if (phase == Phase::ToNextLevel)
        LoadNextPlaythroughLevel();
    else
    {
        // The results belong to the playthrough being left; kept, they would still count in
        // GamesRemain and bring back their bars on a later visit.
        GameResultCount = 0;
        if (LevelManagerSystem* levels = LevelManagerSystem::Get())
            levels->LoadLevel("LevelMainMenu");
    }
}

void LevelTransition::UpdateNextLevel() { UpdateExit(endLocalPosition); }
void LevelTransition::UpdateMainMenu() { UpdateExit(startLocalPosition); }

// ---- Files ----

void LevelTransition::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    // Writing, reading and the inspector panel all walk the storedFields table, so a new setting
    // needs one row there to appear in all three. Run-time state is not in the table.
    WriteStoredFields(storedFields, *this, document, parent);
}

void LevelTransition::Deserialize(tinyxml2::XMLElement* element) { ReadStoredFields(storedFields, *this, element); }

void LevelTransition::Inspect() { InspectStoredFields(storedFields, *this); }
