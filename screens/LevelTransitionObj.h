#pragma once
#include "scene/ScriptableBehaviour.h"

#include <string>

class SpriteRenderer;

// The curtain between levels: the children "LeftBlackMask" and
// "RightBlackMask" slide together to close it and apart to open it, and
// "WhiteMask" covers the screen at a level's start and fades out once the
// panels are open. The game is frozen and the players' input off while it
// runs; it counts raw time.
//
// Opening: a level that holds the curtain object starts closed and white,
// opens in 1.5 s, fades the white in 0.5 s, then removes its object.
// Closing: instantiate "LevelTransitionObject" and call Begin at once; the
// panels close in 1.5 s and the level is requested 1 s after they meet.
class LevelTransitionObj : public ScriptableBehaviour
{
public:
    using Step = void (LevelTransitionObj::*)();

    static constexpr float closedOffset = 4.8f;
    static constexpr float openOffset = 14.4f;
    static constexpr float moveTime = 1.5f;
    static constexpr float fadeTime = 0.5f;
    static constexpr float loadWait = 1.0f;

    explicit LevelTransitionObj(GameObject* owner);

    // Turns the players' input off.
    void Awake() override;
    // Freezes the game, and turns input off again for the handlers that woke
    // after this curtain in the same frame.
    void Start() override;
    void Update() override;
    // Turns the players' input on again.
    void OnDestroy() override;
    // Finds the three panels, then Reset. Nothing of its own is stored.
    void Deserialize(tinyxml2::XMLElement* element) override;
    void RemoveFromOwner() override;

    // Panels closed, white shown, opening next.
    void Reset();
    // Starts the closing curtain towards the level of that label.
    void Begin(const std::string& levelLabel);

    void StepOpenCurtains();
    void StepFadeWhite();
    void StepCloseCurtains();
    void StepLoadLevel();

    // True while a curtain keeps the game frozen: from its Awake until it has
    // set the time scale back (the end of the white fade, or the level request).
    static bool HoldsTimeScale();
    // The level given to the last Begin in this run; empty before any.
    static inline std::string lastBegunLevel;

    SpriteRenderer* leftMask = nullptr;
    SpriteRenderer* rightMask = nullptr;
    SpriteRenderer* whiteMask = nullptr;
    float timer = 0.0f;
    std::string levelName;
    Step step = &LevelTransitionObj::StepFadeWhite;
    bool holdingTime = false;
    // The level is requested once, however many frames pass before the switch.
    bool loadRequested = false;

private:
    void FindMasks();
    void PlacePanels(float offset);
    void Release();
};
