#pragma once
#include "engine/Vector2.h"
#include "graphics/RenderingBase.h"
#include "graphics/UIComponent.h"
#include "scene/Component.h"

#include <memory>

// The component that carries a screen-space sprite, with its position,
// rotation, pixel size, shape and mouse-hover state. Joins the UI draw list.
class UIRenderer : public Component
{
public:
    enum Shape
    {
        Square = 0,
        Circle = 1,
    };

    // Size (0, 0) until a texture is set and a scale applied.
    explicit UIRenderer(GameObject* owner);
    ~UIRenderer() override;

    Component* Clone(GameObject* newOwner) override;
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    void SetPosition(float x, float y);
    // Size = texture size * (x, y).
    void SetScale(float x, float y);
    // An empty path only hides the element; otherwise the image with the
    // scale factors it had until the next SetScale.
    void SetTexture(bool mirrored, bool alpha, const std::string& path, float columns, float rows);
    // An empty path hides the element; a path does not show a hidden one.
    void LoadAnimationSet(bool mirrored, bool alpha, const std::string& path, float columns, float rows);
    void PlayAnimation(const std::string& animationName);

    int GetLayer() const { return entry.layer; }
    void SetLayer(int layer);

    // The draw-list entry's Draw.
    void DrawEntry();

    // Expires when the renderer is destroyed: for holders that cannot be
    // told (the window's cursor hooks).
    std::weak_ptr<void> LifeToken() const { return lifeToken; }

    UIComponent sprite;
    RenderingGraphics<UIRenderer> entry;
    Vector2 position{0.0f, 0.0f};
    float rotation = 0.0f;
    Vector2 size{0.0f, 0.0f};
    int shape = Square;
    int layerCopy = 0;
    bool hoverEnabled = false;
    // Kept by the physics service's hover test only.
    bool hovered = false;
    bool hitThisFrame = false;
    bool hoveredLastFrame = false;

private:
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};
