#pragma once
#include "engine/TimedSequence.h"
#include "scene/ScriptableBehaviour.h"

#include <array>

class AudioEmitter;
class Bloom;
class InterpMovement;
class ParticleEmitter;
class SpriteRenderer;

// The winner given to VictoryDisplay::Show, which picks the portrait.
namespace VictoryCharacter
{
constexpr int Ponta = 0;
constexpr int Bellgirl = 1;
constexpr int Chef = 2;
constexpr int LaundryLady = 3;
constexpr int Deeva = 4;
constexpr int Bridesmaid = 5;
constexpr int Girl = 6;
constexpr int Count = 7;
}

// The victory screen on the root of the prefab "VictoryScreen": the winner's
// portrait pops in with a fanfare, confetti flies, six fans slide out one
// after another, then any key or button (or 3.5 s of waiting) closes the
// curtain towards the elevator scene. The game behind is frozen and the
// players' input off from Awake; the screen counts raw time.
//
// The prefab's root holds this, a Bloom and a Pulsate; its children are
// "HeadIcon", "Fan0" .. "Fan5", "RedEmitter", "BlueEmitter", "YellowEmitter"
// and "Filter". A missing child is skipped.
class VictoryDisplay : public ScriptableBehaviour
{
public:
    using Hook = void (VictoryDisplay::*)();

    explicit VictoryDisplay(GameObject* owner);

    // Freezes the game, takes the parts and puts them on raw time, places the
    // display at world (0, -1.5), silences the confetti and turns input off.
    void Awake() override;
    // Takes "Filter" out of the display, so the display's bloom leaves it full size.
    void Start() override;
    void Update() override;
    // Unfreezes the game and turns input on again.
    void OnDestroy() override;

    // Starts the screen for a VictoryCharacter; works before or after Awake.
    // An index outside 0..6 keeps the prefab's portrait. A second call only
    // changes the portrait: the screen runs once.
    void Show(int winner);

    // ---- The steps, in order ----
    void PlayEndSound();
    void StartPopIn();
    void StartConfetti();
    void StartNextFan();
    void ArmConfirm();
    void WaitForConfirm();
    // Once per display, whichever of the key or the last step comes first.
    void StartCurtain();

    // The eight tunables, stored under their field names.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // True while a display keeps the game frozen: from its Awake until it is destroyed.
    static bool HoldsTimeScale();
    // The winner given to the last Show in this run; -1 before any.
    static inline int lastShownCharacter = -1;
    static const char* PortraitPath(int winner);

    float BloomFirstScale = 0.0f;
    float BloomSecondScale = 0.0f;
    float BloomEndScale = 0.0f;
    float BloomExpandTime = 0.0f;
    float BloomStillTime = 0.0f;
    float BloomRetractTime = 0.0f;
    float BloomRotations = 0.0f;
    float FanInterval = 0.0f;

    TimedSequence<VictoryDisplay> steps;
    Bloom* bloom = nullptr;
    SpriteRenderer* headIcon = nullptr;
    std::array<InterpMovement*, 6> fans{};
    int character = 0;
    AudioEmitter* endSound = nullptr;
    std::array<ParticleEmitter*, 3> emitters{};
    int nextFan = 0;
    Hook frameHook = nullptr;
    bool shown = false;
    bool curtainStarted = false;
    bool holdingTime = false;

private:
    void ShowPortrait();
};
