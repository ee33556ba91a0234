#pragma once
#include "engine/TimedSequence.h"
#include "scene/ScriptableBehaviour.h"

class SpriteRenderer;

// Fills a comic's gameplay panel with a reveal: on the page PageToExecute,
// "Panel1" fades in, PauseTime passes, "Panel2" fades in, and the comic is
// released. Any input after half of a fade finishes that fade at once. Sits
// on the comic's object (or a character) to hear its OnPageChange; the two
// panels are the children of its child "TwoFadePanels".
class TwoPanelFade : public ScriptableBehaviour
{
public:
    explicit TwoPanelFade(GameObject* owner);

    // Both panels white and fully transparent.
    void Awake() override;
    void Update() override;
    // Each report of PageToExecute queues one more reveal.
    void OnPageChange(int page) override;
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // Step conditions: true once the fade is over.
    bool FadeFirstPanel();
    bool FadeSecondPanel();
    void ReleaseComicPanel();
    // A step with nothing to do of its own (the queue takes member steps only).
    void Wait() {}

    int PageToExecute = 0;
    float FadeTime = 0.0f;
    float PauseTime = 0.0f;

    SpriteRenderer* panel1 = nullptr;
    SpriteRenderer* panel2 = nullptr;
    TimedSequence<TwoPanelFade> steps{this};
    float fadeClock = 0.0f;

private:
    bool Fade(SpriteRenderer* panel, const char* which);
};
