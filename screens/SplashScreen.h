#pragma once
#include "scene/ScriptableBehaviour.h"

#include <array>

class GameObject;
class SpriteRenderer;
class TextRenderer;

// The first screen of a run: a scrolling picture, two logos and a hint line
// over one play of the splash tune, then each player in turn picks the pad
// or the keyboard, and the lobby level ("LevelMainMenu") is asked for.
//
// The device choice and the logo swap are kept for the whole process, so a
// second visit of the entry level neither swaps the logo again nor asks the
// players again: once both have chosen it moves on after the timeline.
class SplashScreen : public ScriptableBehaviour
{
public:
    explicit SplashScreen(GameObject* owner) : ScriptableBehaviour(owner, "SplashScreen") {}

    void Start() override;
    void Update() override;
    ScriptableBehaviour* Clone(GameObject* newOwner) override;

    // Ends the pad search and asks for the lobby, once per splash screen:
    // the switch only happens at the next frame start, and Update keeps
    // calling this until then.
    void Finish();

    static void ChooseKeyboardPlayer1();
    static void ChooseControllerPlayer1();
    static void ChooseKeyboardPlayer2();
    static void ChooseControllerPlayer2();

    // The label texts in label order, for the keyboard box.
    static constexpr std::array<const char*, 6> labelNames = {"up", "down", "left", "right", "ar", "ad"};
    static constexpr std::array<const char*, 6> labelControls = {"Up",    "Down",        "Left",
                                                                 "Right", "ActionRight", "ActionDown"};

    float timer = 0.0f;
    GameObject* logo = nullptr;
    SpriteRenderer* logoRenderer = nullptr;
    SpriteRenderer* controlsBox = nullptr;
    std::array<TextRenderer*, 6> keyLabels = {};
    bool finishRequested = false;

    // Process-wide: never reset while the program runs.
    static inline int deviceStep = 0; // 0 player 1 choosing, 1 player 2, 2 done
    static inline bool logoSwapped = false;
    static inline float scrollWidth = 0.0f; // world units
    static inline std::array<GameObject*, 2> backgrounds = {};

private:
    // Builds and opens the player's menu the first time, then keeps the
    // box and the labels in step with the selected button.
    void DeviceStep(int player);
    void ShowLabels(bool keyboard, int profileIndex);
    void HideLabels();
};
