#pragma once
#include "graphics/RenderingBase.h"
#include "graphics/SpriteComponent.h"
#include "scene/Component.h"

// The component that shows its object as a world sprite. Joins the world
// draw list at construction; its active flag is its visibility.
class SpriteRenderer : public Component
{
public:
    explicit SpriteRenderer(GameObject* owner);
    ~SpriteRenderer() override;

    Component* Clone(GameObject* newOwner) override;
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // An empty path only hides the renderer; otherwise shows the image at
    // frame (0, 0), not playing.
    void SetTexture(bool mirrored, bool alpha, const std::string& path, float columns, float rows);
    // An empty path only hides the renderer.
    void LoadAnimationSet(bool mirrored, bool alpha, const std::string& path, float columns, float rows);
    void PlayAnimation(const std::string& animationName);
    void PlayAnimationOnce(const std::string& animationName);
    // Shows frame (column, 0); the animation state is not touched.
    void SetFrame(int column);
    // Empty while nothing plays.
    std::string GetCurrentAnimationName() const;
    // World pixels, edges included; false while hidden or the object is off.
    bool ContainsPoint(float x, float y) const;

    int GetLayer() const { return entry.layer; }
    // Sets the layer; the list is sorted by SortDrawList, not here.
    void SetLayer(int layer);

    // The draw-list entry's Draw.
    void DrawEntry();

    SpriteComponent sprite;
    RenderingGraphics<SpriteRenderer> entry;
    int layerCopy = 0;
};
