#include "graphics/TextRenderer.h"

#include "engine/DebugSystem.h"
#include "graphics/FontSystem.h"
#include "graphics/GraphicsSystem.h"
#include "scene/ComponentFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

static const ComponentRegistration<TextRenderer> registration("TextRenderer");

namespace
{
// The stored fields in their stored order, in two tables because of the
// values kept by hand around them: the font's name (an empty one is stored
// as "NULL" and read back as that name) and the draw-list entry's layer. The
// inspector's rows are choices and act on what is picked, so it walks
// neither. A clone is refused, so neither is copied.
static_assert(TextRenderer::BufferSize == StoredCharBufferSize, "the buffers are stored as the tables store them");
const StoredField<TextRenderer> textFields[] = {
    {"boundingBox", nullptr, &TextRenderer::boundingBox},
    {"offset_", nullptr, &TextRenderer::offset},
    {"drawMode_", nullptr, &TextRenderer::drawMode},
    {"textType_", nullptr, &TextRenderer::textType},
    {"fontSize_", nullptr, &TextRenderer::fontSize},
    {"alignment_", nullptr, &TextRenderer::alignment},
    {"fontColour_", nullptr, &TextRenderer::fontColour},
    {"camera_", nullptr, &TextRenderer::camera},
};
const StoredField<TextRenderer> bufferFields[] = {
    {"TextField", nullptr, &TextRenderer::textField},
    {"FontType", nullptr, &TextRenderer::fontType},
};

// One row of the inspector: a label, and on its line a button captioned
// with the current choice that opens a popup of the choices.
struct Choice
{
    const char* label;
    int value;
};

bool ChoiceRow(const char* label, const char* popup, const char* caption, const Choice* choices, std::size_t count,
               int& picked)
{
    ImGui::Text("%s", label);
    ImGui::SameLine();
    ImGui::PushID(popup);
    if (ImGui::Button(caption))
        ImGui::OpenPopup(popup);
    bool changed = false;
    if (ImGui::BeginPopup(popup))
    {
        for (std::size_t i = 0; i < count; ++i)
            if (ImGui::Selectable(choices[i].label))
            {
                picked = choices[i].value;
                changed = true;
            }
        ImGui::EndPopup();
    }
    ImGui::PopID();
    return changed;
}
}

// ---- Construction ----

TextRenderer::TextRenderer(GameObject* owner) : Component(owner, "TextRenderer"), entry(this, RenderingBase::Text)
{
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->AddToWorldList(&entry);
}

TextRenderer::~TextRenderer()
{
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
    {
        graphics->RemoveFromWorldList(&entry);
        graphics->RemoveFromUIList(&entry);
    }
}

Component* TextRenderer::Clone(GameObject*) { return nullptr; }

void TextRenderer::RemoveFromOwner()
{
    if (owner != nullptr)
        owner->RemoveComponent<TextRenderer>();
}

// ---- Text ----

void TextRenderer::SetText(const std::string& text)
{
    // The buffer is a terminated text: it ends at the first zero too.
    const std::size_t length = strnlen(text.c_str(), std::min(text.size(), BufferSize - 1));
    // The inspector hands the buffer itself back: memmove keeps that safe.
    std::memmove(textField, text.data(), length);
    textField[length] = 0;
    glyphs.clear();
    const std::string kept(textField, length);
    const std::size_t missing = FontSystem::BuildGlyphList(kept, glyphs);
    if (missing == 0)
    {
        reportedText.clear();
        return;
    }
    // The inspector sets the text every frame: report each text once.
    if (kept == reportedText)
        return;
    reportedText = kept;
    DebugSystem::LogAndPrint("TextRenderer::SetText: " + std::to_string(missing) + " character(s) outside the font " +
                             "drawn as '?' in the text of \"" + (owner != nullptr ? owner->name : std::string()) +
                             "\": \"" + kept + "\"");
}

void TextRenderer::SetLayer(int layer)
{
    entry.layer = layer;
    layerCopy = layer;
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
    {
        // Only the list that holds the entry: code may have moved it itself.
        const auto& ui = graphics->UIList();
        if (std::find(ui.begin(), ui.end(), &entry) != ui.end())
            graphics->SortUIList();
        else
            graphics->SortWorldList();
    }
}

void TextRenderer::DrawEntry()
{
    if (owner == nullptr || !owner->IsActiveInHierarchy() || !active || glyphs.empty())
        return;
    if (FontSystem* fonts = FontSystem::Get())
        fonts->DrawTextRenderer(this);
}

// ---- Stored form ----

void TextRenderer::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(textFields, *this, document, parent);
    WriteXmlElement(document, parent, "font_", fontName.empty() ? std::string("NULL") : fontName);
    WriteStoredFields(bufferFields, *this, document, parent);
    WriteXmlElement(document, parent, "layer", entry.layer);
}

void TextRenderer::Deserialize(tinyxml2::XMLElement* element)
{
    // The level file writes every component's "Active"; the component reads it.
    ReadXmlBool(element, "Active", active);
    ReadStoredFields(textFields, *this, element);
    ReadXmlText(element, "font_", fontName);
    // The reader terminates both buffers even when every stored byte is set.
    ReadStoredFields(bufferFields, *this, element);
    if (ReadXmlInt(element, "layer", entry.layer))
        layerCopy = entry.layer;
    if (textType == UIText)
        if (GraphicsSystem* graphics = GraphicsSystem::Get())
            graphics->MoveToUIList(&entry);
    SetText(textField);
    // An empty buffer keeps what "font_" said, so an empty name reads back as "NULL".
    if (fontType[0] != 0)
        fontName = fontType;
}

// ---- Inspector ----

void TextRenderer::Inspect()
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    ImGui::Checkbox("Text Active", &active);
    ImGui::InputInt("Text Layer", &layerCopy, 1, 100);
    if (layerCopy != entry.layer)
        SetLayer(layerCopy);
    ImGui::InputText("Text", textField, BufferSize);
    ImGui::InputFloat("Font Size", &fontSize, 0.0f, 0.0f, "%f");
    float place[2] = {offset.x, offset.y};
    if (ImGui::InputFloat2("Offset", place))
        offset = {place[0], place[1]};

    int picked = 0;
    static const Choice alignments[] = {{"Left Align", 0}, {"Center Align", 1}, {"Right Align", 2}};
    const char* alignCaption = alignment == 0 ? "Left Align" : alignment == 1 ? "Center Align" : "Right Align";
    if (ChoiceRow("Text alignment", "ToggleTextAlignment", alignCaption, alignments, 3, picked))
        alignment = static_cast<std::uint8_t>(picked);

    static const Choice modes[] = {{"Local Position", LocalPosition}, {"Screen Position", ScreenPosition}};
    if (ChoiceRow("Alignment type", "ToggleTextDrawMode", drawMode == 0 ? "Local Position" : "Screen Position", modes,
                  2, picked))
        drawMode = static_cast<std::uint8_t>(picked);

    static const Choice types[] = {{"Sprite Text", SpriteText}, {"UI Text", UIText}};
    if (ChoiceRow("Renderer type", "ToggleTextTextType", textType == 0 ? "Sprite Text" : "UI Text", types, 2, picked))
    {
        textType = static_cast<std::uint8_t>(picked);
        if (graphics != nullptr)
        {
            if (textType == UIText)
                graphics->MoveToUIList(&entry);
            else
                graphics->MoveToWorldList(&entry);
        }
    }

    static const Choice cameras[] = {{"UI only", -2}, {"All Cameras", -1}, {"Camera1", 0},
                                     {"Camera2", 1},  {"Camera3", 2},      {"Camera4", 3}};
    const char* cameraCaption = camera == 0    ? "Camera 1"
                                : camera == 1  ? "Camera 2"
                                : camera == 2  ? "Camera 3"
                                : camera == -2 ? "UI"
                                : camera == -1 ? "All Cameras"
                                               : "Camera 4";
    if (ChoiceRow("Camera", "ToggleTextCamera", cameraCaption, cameras, 6, picked))
        camera = static_cast<std::int8_t>(picked);

    ImGui::ColorEdit4("Font colour", fontColour);
    SetText(textField);
    if (fontType[0] != 0)
        fontName = fontType;
}
