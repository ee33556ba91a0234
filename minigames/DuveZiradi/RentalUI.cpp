/*
 * Plays a countdown as four queued steps, each choosing a picture and starting its fade. Update
 * advances the sequence first and then the fade in currentStep; when the fade ends it clears
 * currentStep, which makes IsIdle true and lets the sequence move on. The steps share counter,
 * which selects the picture, and fadeTime, which sets its opacity.
 */
#include "minigames/DuveZiradi/RentalUI.h"

#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

#include <algorithm>
#include <iostream>

namespace
{
const BehaviourRegistration<RentalUI> registration("RentalUI");
} // namespace

RentalUI::RentalUI(GameObject* owner) : ScriptableBehaviour(owner, "RentalUI"), sequence(this) {}

void RentalUI::Awake()
{
    if (GameObject* text = owner->transform.GetChildByName("BigText"))
        bigText = text->GetComponent<TextRenderer>();
    if (GameObject* picture = owner->transform.GetChildByName("CountdownSprite"))
        countdownSprite = picture->GetComponent<SpriteRenderer>();
    if (bigText != nullptr)
    {
        std::fill(bigText->fontColour, bigText->fontColour + 3, 1.0f);
        bigText->fontColour[3] = 0.0f;
    }
    SetAlpha(0.0f);
}

void RentalUI::Update()
{
    sequence.Update();
    if (currentStep != nullptr)
        (this->*currentStep)();
}

void RentalUI::RemoveFromOwner() { RemoveExactBehaviour<RentalUI>(owner); }

bool RentalUI::StartCountdown()
{
    if (!sequence.IsEmpty())
    {
        std::cout << RefusalText << std::endl;
        return false;
    }
    // Four steps take counter through 3, 2, 1 and 0, the last being the closing picture.
    counter = 3;
    for (int i = 0; i < 4; ++i)
        QueueCountdownStep();
    currentStep = &RentalUI::FadeCountdownImage;
    return true;
}

void RentalUI::QueueCountdownStep()
{
    sequence.AddConditionalStep(&RentalUI::ShowNextCountdownImage, &RentalUI::IsIdle, 0.0f);
}

void RentalUI::ShowNextCountdownImage()
{
    if (counter >= 1 && counter <= 3)
    {
        // The paths are stored in ascending order, so counter 3 reads index 2, "cd_3.png".
        if (countdownSprite != nullptr)
            countdownSprite->SetTexture(true, true, CountdownPaths[counter - 1], 1.0f, 1.0f);
        fadeTime = 1.0f;
        currentStep = &RentalUI::FadeCountdownImage;
    }
    else if (counter == 0 && (closingImage == ClosingStart || closingImage == ClosingOver))
    {
        if (countdownSprite != nullptr)
            countdownSprite->SetTexture(true, true, closingImage == ClosingStart ? StartPath : OverPath, 1.0f, 1.0f);
        // Needed because the last fade left the picture transparent and FadeCountdownImage leaves
        // alpha alone while fadeTime is above 1.
        SetAlpha(1.0f);
        fadeTime = 2.0f;
        currentStep = &RentalUI::FadeCountdownImage;
    }
    --counter;
}

void RentalUI::FadeCountdownImage()
{
    fadeTime -= Time::scaledFrameTime;
    // Above 1 the picture holds its opacity; at 0.4 alpha is 0.4, and an overshoot below zero is
    // clamped to 0.
    if (fadeTime <= 1.0f)
        SetAlpha(std::max(fadeTime, 0.0f));
    if (fadeTime <= 0.0f)
        currentStep = nullptr;
}

void RentalUI::SetAlpha(float alpha)
{
    if (countdownSprite == nullptr)
        return;
    std::fill(countdownSprite->sprite.colour, countdownSprite->sprite.colour + 3, 1.0f);
    countdownSprite->sprite.colour[3] = alpha;
}
