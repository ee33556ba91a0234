/*
 * Runs a two-part picture reveal as a queue of steps that Update advances. A matching page change
 * queues the steps, and each fade step is held by a condition that moves the panel's alpha on as
 * it is polled. Both fades share one clock, so each must leave it at zero for the next.
 */
#include "screens/TwoPanelFade.h"

#include "engine/TimeSystem.h"
#include "graphics/SpriteRenderer.h"
#include "platform/InputSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"
#include "screens/InstructionPage.h"

#include <imgui.h>

#include <algorithm>
#include <iostream>

namespace
{
const StoredField<TwoPanelFade> storedFields[] = {
    {"PageToExecute", "Page To Execute", &TwoPanelFade::PageToExecute},
    {"FadeTime", "Fade Time", &TwoPanelFade::FadeTime},
    {"PauseTime", "Pause Time", &TwoPanelFade::PauseTime},
};

const BehaviourRegistration<TwoPanelFade> registration("TwoPanelFade");

void SetAlpha(SpriteRenderer* panel, float alpha)
{
    if (panel != nullptr)
        panel->sprite.colour[3] = std::clamp(alpha, 0.0f, 1.0f);
}
}

TwoPanelFade::TwoPanelFade(GameObject* owner) : ScriptableBehaviour(owner, "TwoPanelFade") {}

void TwoPanelFade::Awake()
{
    GameObject* holder = owner->transform.GetChildByName("TwoFadePanels");
    if (holder == nullptr)
        return;
    for (GameObject* child : holder->transform.GetChildren())
    {
        // The null checks keep the first child of each name, should the holder have several.
        if (child->name == "Panel1" && panel1 == nullptr)
            panel1 = child->GetComponent<SpriteRenderer>();
        else if (child->name == "Panel2" && panel2 == nullptr)
            panel2 = child->GetComponent<SpriteRenderer>();
    }
    for (SpriteRenderer* panel : {panel1, panel2})
        if (panel != nullptr)
        {
            for (int k = 0; k < 3; ++k)
                panel->sprite.colour[k] = 1.0f;
            panel->sprite.colour[3] = 0.0f;
        }
}

void TwoPanelFade::Update() { steps.Update(); }

void TwoPanelFade::OnPageChange(int page)
{
    if (page != PageToExecute)
        return;
    // The work is in the conditions, which is why the steps themselves are empty. The release
    // comes last and also runs when no panels were found, so the comic is not left waiting.
    steps.AddConditionalStep(&TwoPanelFade::Wait, &TwoPanelFade::FadeFirstPanel, 0.0f);
    steps.AddStep(&TwoPanelFade::Wait, PauseTime);
    steps.AddConditionalStep(&TwoPanelFade::Wait, &TwoPanelFade::FadeSecondPanel, 0.0f);
    steps.AddStep(&TwoPanelFade::ReleaseComicPanel, 0.0f);
}

bool TwoPanelFade::Fade(SpriteRenderer* panel, const char* which)
{
    // With a FadeTime of 2, input at 0.8 seconds is ignored, while at 1.2 it jumps to full alpha.
    if (anyInput && fadeClock > FadeTime * 0.5f)
    {
        std::cout << which << " fade ending due to input" << std::endl;
        SetAlpha(panel, 1.0f);
        fadeClock = 0.0f;
        return true;
    }
    // Scaled time, so the fade stands still while the game's time does.
    fadeClock += Time::scaledFrameTime;
    // A fade of no length shows its panel at once.
    SetAlpha(panel, FadeTime > 0.0f ? fadeClock / FadeTime : 1.0f);
    // The last frame may overshoot, say 1.05 of 1.0; SetAlpha has already clamped the alpha to 1.
    if (fadeClock >= FadeTime)
    {
        std::cout << which << " fade completed: " << fadeClock << " " << FadeTime << std::endl;
        fadeClock = 0.0f;
        return true;
    }
    return false;
}

bool TwoPanelFade::FadeFirstPanel() { return Fade(panel1, "First"); }
bool TwoPanelFade::FadeSecondPanel() { return Fade(panel2, "Second"); }

void TwoPanelFade::ReleaseComicPanel() { InstructionPage::ReleaseGameplayWait(); }

void TwoPanelFade::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void TwoPanelFade::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void TwoPanelFade::Inspect()
{
    InspectStoredFields(storedFields, *this);
}

void TwoPanelFade::RemoveFromOwner() { owner->RemoveBehaviour<TwoPanelFade>(); }
