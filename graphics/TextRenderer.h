#pragma once
#include "engine/Vector2.h"
#include "graphics/RenderingBase.h"
#include "graphics/TextLayout.h"
#include "scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A line or block of text on an object: score counters, timers, captions,
// the debug prints. The font system draws it (FontSystem::DrawTextRenderer)
// when its draw-list entry is drawn: in the world list for sprite text, in
// the UI list for UI text.
class TextRenderer : public Component
{
public:
    enum DrawMode : std::uint8_t
    {
        LocalPosition = 0,  // follows the owner, moves and zooms with the view
        ScreenPosition = 1, // the offset alone places it in the 1920 x 1080 frame
    };
    enum TextType : std::uint8_t
    {
        SpriteText = 0, // world list
        UIText = 1,     // UI list
    };
    static constexpr std::size_t BufferSize = 256;

    // Joins the world list; shows nothing until SetText gives it text.
    explicit TextRenderer(GameObject* owner);
    // Leaves whichever draw list holds it.
    ~TextRenderer() override;

    // Objects are copied through their stored form: no component here.
    Component* Clone(GameObject* newOwner) override;
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    // Every stored field; UI text moves to the UI list; the glyphs are rebuilt.
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // Copies at most 255 characters of text (the rest is cut) and rebuilds
    // the glyph list. A character outside the font is drawn as '?' and the
    // text is logged once.
    void SetText(const std::string& text);
    const char* GetText() const { return textField; }

    int GetLayer() const { return entry.layer; }
    // The entry's layer; the list that holds it is re-sorted.
    void SetLayer(int layer);

    // The draw-list entry's Draw: only while the owner is active in its
    // hierarchy, the component is active and there is text.
    void DrawEntry();

    // Expires when the component is destroyed, for holders that cannot be
    // told (the debug service's timed prints).
    std::weak_ptr<void> LifeToken() const { return lifeToken; }

    RenderingGraphics<TextRenderer> entry;
    int layerCopy = 0; // the inspector's copy of the entry's layer
    GlyphList glyphs;  // one per character of the text, as of the last SetText
    Vector2 boundingBox{0.0f, 0.0f}; // x > 0: wrap width in window pixels; y stored only
    Vector2 offset{0.0f, 0.0f};      // world units
    std::uint8_t drawMode = LocalPosition;
    std::uint8_t textType = SpriteText;
    float fontSize = 48.0f; // glyph height in pixels of a 1920 x 1080 window
    std::uint8_t alignment = 0; // 0 left, 1 centre, 2 right, per line
    float fontColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::int8_t camera = -1; // -1 every view, -2 the UI frame, 0..3 one view
    std::string fontName;    // stored and shown only: there is one font
    char textField[BufferSize] = {};
    char fontType[BufferSize] = {};

private:
    std::string reportedText;
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};
