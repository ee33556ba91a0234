#pragma once
#include "graphics/SpriteComponent.h"

class UIRenderer;

// A sprite in screen space: placed in the 1920 x 1080 UI space (origin at
// the centre, y up) by its own translation, rotation and scale, never moved
// or zoomed by cameras. Facing left mirrors rows as well as columns (a turn
// by 180 degrees). Optionally drawn once per player view.
class UIComponent : public SpriteComponent
{
public:
    UIComponent();
    ~UIComponent() override;

    void InitGraphics() override;
    // Frame size = texture size * (x, y) / (columns, rows), as the UI scale.
    void SetSize(float x, float y) override;
    void SortDrawList() override;

    virtual void SerializeUI(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* node, UIRenderer* renderer);
    virtual void DeserializeUI(tinyxml2::XMLElement* element, UIRenderer* renderer);

    void SetRotation(float degrees);
    // Sprite matrix = translation * (rotation * scale).
    void UpdateMatrix();

    // The UI step: as the sprite's, but the column wraps only when the end of
    // the range was not reached; allowOnce false always loops (the background).
    void AdvanceUIAnimation(float dt, bool allowOnce);
    // UV offset with rows mirrored too when facing left.
    void UpdateUIUVOffset();

    void DrawUI(bool active);

    int camera = -1; // -1 every view; n only view n with split screen on
    bool splitScreen = false;
    Matrix3 uiTranslation;
    Matrix3 uiRotation;
    Matrix3 uiScale;
};
