#pragma once
#include "scene/ScriptableBehaviour.h"

class Button;
class UIRenderer;

// A full-screen wipe that hides a menu change, carried by a scene object the
// menu service makes after every level load. The behaviour owns the wipe and
// steps it every frame; a button with a wipe starts it on activation and the
// wipe calls the button's callback once the screen is covered.
class MenuTransition : public ScriptableBehaviour
{
public:
    // The common part of the wipes. Time is counted in raw seconds, so a
    // wipe runs while the game is paused.
    class TransitionBase
    {
    public:
        virtual ~TransitionBase() = default;
        // One step of dt raw seconds while running.
        virtual void Update() = 0;
        // Starts (or restarts) the wipe for button (none for a menu close)
        // and holds the menus' input for the whole duration.
        virtual void Begin(Button* target);

        float duration = 1.0f; // seconds
        float time = 0.0f;     // seconds since Begin
        bool running = false;
        Button* button = nullptr; // whose callback fires when the screen is covered

    protected:
        // Calls the button's callback once; a later call does nothing.
        void Fire();
    };

    // Two blocks close from both sides to the centre, hold, and open again.
    class TransitionClap : public TransitionBase
    {
    public:
        TransitionClap();
        void Update() override;

        float closeEnd = 0.5f; // seconds
        float fireEnd = 0.75f;
        float openEnd = 1.25f;
        UIRenderer* leftBlock = nullptr;
        UIRenderer* rightBlock = nullptr;
        float blockHalfWidth = 0.0f;  // world units
        float blockHalfHeight = 0.0f; // world units
        float margin = 10.0f;         // pixels
    };

    // One screen-sized block slides in from the right and out to the left.
    class TransitionLTR : public TransitionBase
    {
    public:
        TransitionLTR();
        void Update() override;

        UIRenderer* block = nullptr;
        float blockHalfWidth = 0.0f;
        float blockHalfHeight = 0.0f;

    protected:
        // direction 1: in from the right; -1: in from the left.
        void Slide(float direction);
    };

    // The mirror image: in from the left, out to the right.
    class TransitionRTL : public TransitionLTR
    {
    public:
        TransitionRTL();
        void Update() override;
    };

    // Made by the menu service only, with no wipe until it is given one.
    explicit MenuTransition(GameObject* owner);
    ~MenuTransition() override;

    void Update() override;

    // Takes ownership of wipe, freeing the one held before.
    void SetTransition(TransitionBase* wipe);
    // Begin on the held wipe; nothing without one.
    void Begin(Button* target);

    TransitionBase* transition = nullptr;

    // The picture of every block; it must stay narrower than 800 pixels, or
    // the clap blocks at rest reach into the screen.
    static constexpr const char* BlockTexture = "Data/Assets/BlackBlock.png";
    static constexpr int BlockLayer = 100001;
};
