/*
 * Gives a test a running dance-off without loading a level. The fixture first brings the shared
 * state (profiles, playthrough, frame time, phase generator) to a known start. Its builders then
 * hang dancers, buttons, bars and a crowd under a parent, and Game joins them into one tree and
 * runs the first frame. From there a test picks a script entry with EnterPhase, hands a dancer's
 * mask straight to the controller with Press, and lets time pass with Tick. NewScene swaps the
 * object manager for an empty one, so scene pointers taken before it are stale.
 */
#pragma once
// The dance-off's scene built in code for the controller, display, crowd,
// bar and demo tests: the object tree the shipped level has, with real
// arrow pictures on the buttons (120 pixels wide, so the bars' spacing is
// 1.2), driven by the object manager at 1/64 s with a seeded phase
// generator. Presses reach the controller as the dancers' Input messages.
#include "gameplay/BehaviourTestSupport.h"

#include "audio/AudioEmitter.h"
#include "engine/Messaging.h"
#include "gameplay/Bloom.h"
#include "gameplay/ColourFlash.h"
#include "gameplay/InputHandler.h"
#include "gameplay/Jitter.h"
#include "gameplay/PercentageBar.h"
#include "gameplay/PlayerProfile.h"
#include "gameplay/Playthrough.h"
#include "gameplay/Pulsate.h"
#include "graphics/Camera.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "minigames/ZaredErazezor/DancePhase.h"
#include "minigames/ZaredErazezor/DiscoCrowd.h"
#include "minigames/ZaredErazezor/DiscoDanceoff.h"
#include "minigames/ZaredErazezor/DiscoDisplay.h"
#include "minigames/ZaredErazezor/DiscoPlayable.h"
#include "minigames/ZaredErazezor/DiscoTutorial.h"
#include "minigames/ZaredErazezor/InputBar.h"
#include "minigames/ZaredErazezor/InputButton.h"
#include "screens/VictoryDisplay.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>

namespace disco_scene
{
using namespace behaviourtest;

// Bit i of a press mask is direction i.
constexpr std::uint8_t Bit(int direction) { return static_cast<std::uint8_t>(1u << direction); }

// The messaging and the generator belong to the fixture and not to the scene, so both carry over a
// NewScene: a second scene draws on from where the first one stopped in the seeded sequence.
class DiscoTest : public BehaviourTest
{
protected:
    // The resets clear state that lives outside the scene and would otherwise leak from one test
    // into the next.
    void SetUp() override
    {
        BehaviourTest::SetUp();
        messaging = std::make_unique<Messaging>();
        ResetPlayerProfiles();
        ResetPlaythrough();
        VictoryDisplay::lastShownCharacter = -1;
        DancePhase::UseGenerator(&generator);
        // Set here so that code reading the frame time before the first Tick already gets 1/64 s.
        Time::scaledFrameTime = dt;
    }

    void TearDown() override
    {
        // The base's teardown runs first, while the messaging and the generator still exist for
        // whatever the scene does as it ends.
        BehaviourTest::TearDown();
        messaging.reset();
        // DancePhase holds the address of a member of this fixture, so it has to let go before the
        // fixture is destroyed.
        DancePhase::UseGenerator(nullptr);
        ResetPlayerProfiles();
        ResetPlaythrough();
    }

    // One count is one frame, so 32 is half a second and 64 a second. The messaging gets its late
    // update after the objects have updated, within the same count.
    void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame();
            messaging->LateUpdate();
        }
    }

    GameObject* Dancer(const std::string& name, bool ponta, GameObject* parent)
    {
        GameObject* object = Object(name, {}, parent);
        SpriteRenderer* sprite = object->AddComponent<SpriteRenderer>();
        // Tests read these names back from the sprite. The four poses go with Max_Poses below: a
        // higher limit would ask for a pose that has no animation here.
        for (const char* animation : {"DanceIdle", "DancePose1", "DancePose2", "DancePose3", "DancePose4", "Win"})
        {
            AnimationFrame frame;
            frame.name = animation;
            frame.speed = 8.0f;
            sprite->sprite.animations.push_back(frame);
        }
        object->AddBehaviour<InputHandler>();
        DiscoPlayable* playable = object->AddBehaviour<DiscoPlayable>();
        playable->IsPonta = ponta;
        playable->Max_Poses = 4;
        return object;
    }

    // The flash sits on the overlay child, which has a sprite of its own to colour, while the
    // bloom, jitter and pulse sit on the button itself.
    InputButton* Button(GameObject* bar, int index)
    {
        GameObject* object = Object("Button" + std::to_string(index), {}, bar);
        object->AddComponent<SpriteRenderer>()->SetTexture(false, true, InputButton::ArrowSheet, 4, 4);
        object->AddComponent<ParticleEmitter>();
        object->AddBehaviour<Bloom>();
        object->AddBehaviour<Jitter>();
        object->AddBehaviour<Pulsate>();
        InputButton* button = object->AddBehaviour<InputButton>();
        GameObject* overlay = Object("Overlay", {}, object);
        overlay->AddComponent<SpriteRenderer>()->SetTexture(false, true, InputButton::OverlaySheet, 4, 4);
        overlay->AddBehaviour<ColourFlash>();
        return button;
    }

    // The buttons are children named from Button0 up, so five of them end at Button4. They are all
    // created at the bar's origin; placing them is left to the bar.
    InputBar* Bar(const std::string& name, Vector2 at, int buttons, GameObject* parent)
    {
        GameObject* object = Object(name, at, parent);
        object->AddComponent<AudioEmitter>();
        InputBar* bar = object->AddBehaviour<InputBar>();
        for (int i = 0; i < buttons; ++i)
            Button(object, i);
        return bar;
    }

    DiscoCrowd* Crowd(GameObject* parent)
    {
        GameObject* object = Object("Crowd", {}, parent);
        object->AddComponent<SpriteRenderer>();
        DiscoCrowd* crowd = object->AddBehaviour<DiscoCrowd>();
        for (auto [name, x] : {std::pair{"LeftGroup", -6.0f}, std::pair{"RightGroup", 6.0f}})
        {
            GameObject* group = Object(name, {x, -3.0f}, object);
            group->AddComponent<SpriteRenderer>();
            group->AddComponent<AudioEmitter>();
        }
        return crowd;
    }

    // The shipped level's tree; the first frame wakes and starts it.
    DiscoDanceoff* Game(int buttons = 8)
    {
        GameObject* root = Object("Disco Danceoff");
        DiscoDanceoff* game = root->AddBehaviour<DiscoDanceoff>();
        // Player1 is the dancer with IsPonta set. Press counts this one as dancer 0 and takes any
        // other number for Player2.
        Dancer("Player1", true, root);
        Dancer("Player2", false, root);
        Object("Player1ScoreText", {}, root)->AddComponent<TextRenderer>();
        Object("Player2ScoreText", {}, root)->AddComponent<TextRenderer>();
        GameObject* ui = Object("DiscoUI", {}, root);
        ui->AddBehaviour<DiscoDisplay>();
        Bar("LeftInputBar", {-4.8f, -2.0f}, buttons, ui);
        Bar("RightInputBar", {4.8f, -2.0f}, buttons, ui);
        Object("Player1Mask", {-4.8f, 0.0f}, ui)->AddComponent<SpriteRenderer>();
        Object("Player2Mask", {4.8f, 0.0f}, ui)->AddComponent<SpriteRenderer>();
        Object("AnnouncerTextBox", {0.0f, 4.0f}, ui)->AddComponent<SpriteRenderer>();
        Object("AnnouncerText", {0.0f, 4.0f}, ui)->AddComponent<TextRenderer>();
        Object("Camera", {}, ui)->AddComponent<Camera>();
        GameObject* rock = Object("RockBar", {0.0f, 2.5f}, ui);
        rock->AddComponent<SpriteRenderer>()->SetTexture(false, true, "Data/Assets/Disco/Disco_RockBar.png", 1, 1);
        rock->AddBehaviour<PercentageBar>();
        GameObject* overlay = Object("Overlay", {}, rock);
        overlay->AddComponent<SpriteRenderer>()->SetTexture(false, true, "Data/Assets/Disco/Disco_RockOverlay.png",
                                                            1, 1);
        Object("LeftParticles", {-3.0f, 0.0f}, overlay)->AddComponent<ParticleEmitter>();
        Object("RightParticles", {3.0f, 0.0f}, overlay)->AddComponent<ParticleEmitter>();
        Object("LeftFireworks", {}, ui)->AddComponent<ParticleEmitter>();
        Object("RightFireworks", {}, ui)->AddComponent<ParticleEmitter>();
        DiscoCrowd* crowd = Crowd(root);
        // These have to be in place before the Tick below, in which the crowd starts.
        crowd->CheerXExtent_Min = -0.25f;
        crowd->CheerXExtent_Max = 0.25f;
        crowd->CheerYExtent_Max = 0.75f;
        Tick();
        return game;
    }

    // A fresh scene in place of the one built so far.
    void NewScene()
    {
        manager->End();
        manager.reset(); // before the next one registers as the object manager
        manager = std::make_unique<ObjectManager>();
        // A profile keeps a pointer to its dancer, and the old scene's dancers went with their
        // manager.
        ResetPlayerProfiles();
    }

    // The controller jumps straight into a phase of its script.
    static void EnterPhase(DiscoDanceoff* game, int index)
    {
        // EnterPhase takes no argument and works from the index, so the index is written first. It
        // is not checked here: it has to be one the script has.
        game->phaseIndex = index;
        game->EnterPhase();
    }

    // A press as the dancer's handler reports it.
    static void Press(DiscoDanceoff* game, int dancer, std::uint8_t mask)
    {
        // The message carries just an address, and this local lives until the return. That is
        // enough because the handler is called directly, with no frame in between, so a test can
        // check the effect of a press on its next line.
        std::uint8_t payload = mask;
        Message message;
        message.type = MessageType::Input;
        message.payload = &payload;
        if (dancer == 0)
            game->OnPlayer1Input(message);
        else
            game->OnPlayer2Input(message);
    }

    std::mt19937 generator{2024};
    std::unique_ptr<Messaging> messaging;
};
} // namespace disco_scene
