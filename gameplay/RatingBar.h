#pragma once
#include "scene/ScriptableBehaviour.h"

#include <array>

class SpriteRenderer;

// Five star sprites, the children "Star1" .. "Star5", showing a rating of 0
// to 5 in one of four display modes:
//   0  the first `rating` stars shown, the rest hidden;
//   1  all shown, yellow up to the rating, orange above;
//   2  black at half alpha up to the rating, orange above, all yellow at 5;
//   3  two-sided: a negative rating fills orange from star 1, a positive
//      one yellow from star 5, the rest hidden.
// Missing stars are skipped.
class RatingBar : public ScriptableBehaviour
{
public:
    using Colour = std::array<float, 4>;
    static constexpr Colour yellow{1.0f, 1.0f, 0.0f, 1.0f};
    static constexpr Colour orange{0.88f, 0.44f, 0.1f, 1.0f};
    static constexpr Colour black{0.0f, 0.0f, 0.0f, 1.0f};

    explicit RatingBar(GameObject* owner);

    // Finds the stars not found when the bar was read (or all of them, for a
    // bar added in the editor), then shows the starting rating.
    void Awake() override;

    // Ignored outside 0..5 (-5..5 in mode 3); the stored rating is |count|.
    void SetRating(int count);
    void IncrementRating();
    void DecrementRating();
    // Modes outside 0..3 are ignored.
    void SetDisplayMode(int mode);

    // "CurrentRating"; reading also looks the stars up.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    std::array<SpriteRenderer*, 5> stars{};
    int rating = 0;
    int displayMode = 0;

private:
    void FindStars();
    // Star number 1..5.
    void Show(int star, bool shown);
    void Paint(int star, const Colour& colour, float alpha);
    void PaintAll(const Colour& colour, float alpha);
};
