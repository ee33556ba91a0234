#pragma once
#include "engine/TimedSequence.h"
#include "scene/ScriptableBehaviour.h"

class SpriteRenderer;
class TextRenderer;

// The 3-2-1 countdown in the middle of the screen: 3, 2 and 1 for a second
// each, fading from opaque, then the closing picture ("cd_start" or
// "cd_over") opaque for a second and fading over the next. Five seconds in
// all, on scaled time, so a pause holds it.
class RentalUI : public ScriptableBehaviour
{
public:
    static constexpr int ClosingStart = 1;
    static constexpr int ClosingOver = -1;
    static constexpr const char* CountdownPaths[3] = {"Data/Assets/UI/Countdown/cd_1.png",
                                                      "Data/Assets/UI/Countdown/cd_2.png",
                                                      "Data/Assets/UI/Countdown/cd_3.png"};
    static constexpr const char* StartPath = "Data/Assets/UI/Countdown/cd_start.png";
    static constexpr const char* OverPath = "Data/Assets/UI/Countdown/cd_over.png";
    static constexpr const char* RefusalText = "Denied countdown as there are events active";

    explicit RentalUI(GameObject* owner);

    // Takes "BigText" and "CountdownSprite", both transparent white.
    void Awake() override;
    // The countdown's steps, then the running fade.
    void Update() override;
    void RemoveFromOwner() override;

    // Refused (false, with a line on standard output) while a countdown
    // runs. The caller sets closingImage after asking, so a refused request
    // still decides the running countdown's last picture.
    bool StartCountdown();

    // ---- Steps ----
    void QueueCountdownStep();
    void ShowNextCountdownImage();
    void FadeCountdownImage();
    bool IsIdle() { return currentStep == nullptr; }
    bool IsCounting() const { return !sequence.IsEmpty(); }

    TextRenderer* bigText = nullptr;
    SpriteRenderer* countdownSprite = nullptr;
    int closingImage = 0;
    TimedSequence<RentalUI> sequence;
    void (RentalUI::*currentStep)() = nullptr;
    float fadeTime = 0.0f;
    int counter = 0;

private:
    void SetAlpha(float alpha);
};
