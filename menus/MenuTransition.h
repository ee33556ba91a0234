#pragma once
#include "scene/ScriptableBehaviour.h"

class Button;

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
};
