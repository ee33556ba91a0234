#pragma once
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

#include <cstdint>
#include <string>

class AudioEmitter;
class BouquetPlayable;
class Collider2D;
class ParticleEmitter;
class RigidBody2D;
class SpriteRenderer;
class TextRenderer;

// The bouquet of the bouquet game, on the object "Bouquet": tossed up again
// whenever it falls onto the "Crowd", caught by the first player to touch it
// alone, and held for a hold time that shrinks by 0.2 s with every catch.
// Whoever holds it to the end of a hold wins. A knocked holder lets it go:
// it floats back to the middle, bursts and falls again, and the toss style
// and colours move on. Touches are counted in the contact pass, which runs
// before this behaviour's update in a frame, and settled in the update.
// Left Ctrl + F2 ends the game at once for the last holder.
class MG_Bouquet : public ScriptableBehaviour
{
public:
    explicit MG_Bouquet(GameObject* owner);

    // The bouquet's layer and its parts.
    void Awake() override;
    // The rating bar in its two-sided mode, the bounce scale, the music.
    void Start() override;
    void Update() override;
    // Counts the players' touches and tosses the bouquet off the crowd.
    void OnCollisionEnter(Collider2D* other) override;
    // The music stops at once.
    void OnDestroy() override;

    // The knocked holder lets go: the bouquet rises to the middle.
    void Release();
    // low: an upward speed from the lower half of the range, else the upper.
    void Toss(bool low);
    void Catch();
    void AdvanceEffectStage();

    // The rating the countdown shows for a hold with this much time left:
    // one star per quarter of the hold, none at its start; every star when
    // the quarter is not a positive number (a hold of 0 s or less).
    static int CountdownStars(float holdTimeLeft, float quarter);

    // "minHeight", "maxHeight", "leftX", "rightX", "bounceSpeed", "endGameTimer".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    static constexpr float HoldStep = 0.2f;
    static constexpr float LeftLimit = -9.1f;
    static constexpr float RightLimit = 9.1f;
    static constexpr float LowestY = -6.0f;
    static constexpr float PutBackY = -4.0f;
    static constexpr float HighestY = 4.3f;

    RigidBody2D* body = nullptr;
    SpriteRenderer* sprite = nullptr;
    ParticleEmitter* trail = nullptr;
    float minHeight = 6.0f;
    float maxHeight = 12.0f;
    float leftX = -9.1f;
    float rightX = 9.1f;
    float bounceSpeed = 1.0f;
    float riseClock = 0.0f;
    float riseTime = 0.75f;
    bool rising = false;
    Vector2 riseTarget{0.0f, 1.0f};
    Vector2 riseStart{0.0f, 0.0f};
    Collider2D* collider = nullptr;
    GameObject* ponta = nullptr;
    GameObject* bridesmaid = nullptr;
    bool held = false;
    bool heldByPonta = false;
    int catchCount = 0;
    bool finished = false;
    float nextHoldTime = 5.0f;
    float holdTimer = 0.0f;
    TextRenderer* timerText = nullptr;
    GameObject* ratingBar = nullptr;
    int lastRating = 0;
    std::uint8_t beepStage = 0;
    AudioEmitter* timerAudio = nullptr;
    bool tutorialMode = false;
    float spin = 0.0f;
    std::uint8_t effectStage = 0;
    int tossCounter = 0;
    ParticleEmitter* effect = nullptr;
    AudioEmitter* audio = nullptr;
    AudioEmitter* effectAudio = nullptr;

private:
    BouquetPlayable* PlayerOf(GameObject* object) const;
    float StunOf(GameObject* object) const;
    void ShowRating(int rating);
    void SetTimerText(const std::string& text);
    void EndGame();
};
