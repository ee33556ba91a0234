#pragma once
#include "scene/ScriptableBehaviour.h"

#include <array>
#include <string>

class Camera;
class InputBar;
class ParticleEmitter;
class PercentageBar;
class SpriteRenderer;
class TextRenderer;
struct DancePhase;

// What the dance-off shows, on the object "DiscoUI": the announcer's lines,
// a spotlight on the dancer whose turn it is, each phase laid out on the two
// input bars, the rock bar that weighs the scores in the finale and the
// camera's zoom in for the finale and out for the result. Keep "DiscoUI" at
// the origin with unit scale: the camera is zoomed through its local
// placement.
class DiscoDisplay : public ScriptableBehaviour
{
public:
    using CameraStep = void (DiscoDisplay::*)();

    explicit DiscoDisplay(GameObject* owner);

    void Awake() override;
    // The rock bar hidden, both bars emptied, the announcer hidden.
    void Start() override;
    // The camera step, then the announcer's fade over its last fadeTime.
    void Update() override;
    void RemoveFromOwner() override;

    // Lays the phase out on the bars, by its type; the slots are the
    // dancers' working copies the bars then read.
    void OnPhaseChange(DancePhase* phase, DancePhase* leftSlot, DancePhase* rightSlot);
    void Announce(const std::string& text, float seconds);
    // Non-zero lights that side, zero leaves it in shadow.
    void SetSpotlights(int left, int right);
    // r is the left dancer's share of the finale's points; anything outside
    // [0, 1] (no score yet) is taken as an even split.
    void SetRockBarRatio(float r);

    void ZoomInStep();
    void ZoomOutStep();

    // The announcer's opacity with that many seconds left.
    float AnnouncerAlpha() const;

    static constexpr const char* SpotlightPicture = "Data/Assets/Environment/Disco/Mask_Spotlight.png";
    static constexpr const char* ShadowPicture = "Data/Assets/Environment/Disco/Mask_Shadow.png";

    DancePhase* currentPhase = nullptr;
    float fadeTime = 0.5f;
    float zoomScale = 0.8f;
    float zoomOffsetY = -1.0f;
    float zoomInTime = 0.8f;
    float zoomOutTime = 1.5f;
    float announcerTimer = 0.0f;
    float zoomClock = 0.0f;
    std::array<InputBar*, 2> bars{};
    std::array<SpriteRenderer*, 2> masks{};
    SpriteRenderer* announcerBox = nullptr;
    TextRenderer* announcerText = nullptr;
    Camera* camera = nullptr;
    PercentageBar* rockBar = nullptr;
    GameObject* rockOverlay = nullptr;
    std::array<ParticleEmitter*, 2> rockParticles{};
    std::array<ParticleEmitter*, 2> fireworks{};
    CameraStep cameraStep = nullptr;

private:
    void Zoom(float duration, float fromScale, float toScale, float fromY, float toY);
    void SetMask(int side, bool lit);
    void SetAnnouncerAlpha(float alpha);
};
