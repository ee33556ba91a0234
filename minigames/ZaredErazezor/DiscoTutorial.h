#pragma once
#include "minigames/ZaredErazezor/DancePhase.h"
#include "scene/ScriptableBehaviour.h"

class DiscoCrowd;
class DiscoPlayable;
class InputBar;

// The dance-off's demo inside its comic, on the comic's own object: on the
// page DeevaPageTrigger Deeva (player 2) dances one practice sequence of
// three arrows on the shared bar, on PontaPageTrigger Ponta (player 1) does;
// each finished turn releases the comic's gameplay wait. Page 1 releases it
// at once. A wrong press locks the dancer out for half a second, as in the
// game.
class DiscoTutorial : public ScriptableBehaviour
{
public:
    explicit DiscoTutorial(GameObject* owner);

    // "Game" > "Ponta", "Deeva", "InputBar", "Crowd"; the tutorial's music.
    void Awake() override;
    // Counts a lock-out down.
    void Update() override;
    void OnDestroy() override;
    // The first matching of: Deeva's page, page 1, Ponta's page.
    void OnPageChange(int page) override;

    void ActivateDeeva();
    void ActivatePonta();
    void OnDeevaInput(Message message);
    void OnPontaInput(Message message);
    void CheckTutorialInput(std::uint8_t mask);
    void FinishDeevaTurn();

    // "DeevaPageTrigger", "PontaPageTrigger".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    static constexpr float LockTime = 0.5f;
    static constexpr int PracticeMoves = 3;

    int DeevaPageTrigger = 0;
    int PontaPageTrigger = 0;
    DancePhase demoPhase;
    DiscoPlayable* ponta = nullptr;
    DiscoPlayable* deeva = nullptr;
    DiscoPlayable* activeDancer = nullptr;
    InputBar* bar = nullptr;
    DiscoCrowd* crowd = nullptr;

private:
    void StartTurn(DiscoPlayable* dancer, DiscoPlayable* other);
    void HandleInput(DiscoPlayable* dancer, Message message);
    void EmptyBar();
};
