#pragma once
#include "scene/ScriptableBehaviour.h"

// The title-screen main menu: a stack of picture buttons on a menu page,
// with pages for how to play, objectives, options, key remapping, credits
// and the quit question. "Play" goes straight to the first instructions and
// sets no playthrough.
class MainMenu : public ScriptableBehaviour
{
public:
    explicit MainMenu(GameObject* owner) : ScriptableBehaviour(owner, "MainMenu") {}

    void Start() override;
    // Fades the music out; the player's music volume is kept.
    void OnDestroy() override;
    ScriptableBehaviour* Clone(GameObject* newOwner) override;

    static void OpenHowToPlay();
    static void OpenObjectives();
    static void OpenOptions();
    static void OpenRemapKeys();
    static void OpenCredits();
    static void OpenQuitConfirm();
    // Shows the loading picture and asks for the first instructions, once
    // per title screen.
    static void Play();

    // Set by Play until the next title screen starts.
    static inline bool playRequested = false;
};
