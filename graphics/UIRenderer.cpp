/*
 * Ties a screen-space sprite to a game object, the UI draw list and the hover list. The renderer
 * holds position, rotation and size as plain values while the sprite holds the matrices made from
 * them, so changes go through the setters, which update both sides. The draw list reaches the
 * sprite through entry, whose DrawEntry passes the active flag on to DrawUI.
 */
#include "graphics/UIRenderer.h"

#include "graphics/GraphicsSystem.h"
#include "physics/PhysicsSystem.h"
#include "scene/ComponentFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredNumbers.h"
#include "scene/XmlValues.h"

#include <imgui.h>

// Constructed during static initialisation, which ties the type to the name the constructor also
// gives to Component.
static const ComponentRegistration<UIRenderer> registration("UIRenderer");

// The list receives the address of entry, a member, so the renderer must stay at one address until
// its destructor takes the entry out again. DrawUI draws nothing while sprite.owner is null, hence
// the assignment.
UIRenderer::UIRenderer(GameObject* owner) : Component(owner, "UIRenderer"), entry(this, RenderingBase::UISprite)
{
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->AddToUIList(&entry);
    sprite.owner = owner;
    SetScale(1.0f, 1.0f);
}

UIRenderer::~UIRenderer()
{
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->RemoveFromUIList(&entry);
    // Whatever the flag says now: it may have been cleared after the element
    // joined the hover list, and the list must not keep a dead renderer.
    hoverEnabled = false;
    if (PhysicsSystem* physics = PhysicsSystem::Get())
        physics->RemoveHoverUI(this);
}

// The new renderer starts with the constructor's defaults; picture, position and layer are not
// copied here.
Component* UIRenderer::Clone(GameObject* newOwner) { return new UIRenderer(newOwner); }

void UIRenderer::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteXmlElement(document, parent, "layer", entry.layer);
    sprite.SerializeUI(document, parent, this);
}

void UIRenderer::Deserialize(tinyxml2::XMLElement* element)
{
    ReadXmlBool(element, "Active", active);
    if (ReadXmlInt(element, "layer", entry.layer))
        layerCopy = entry.layer;
    // The sprite also fills this renderer's position, rotation, size, shape and hover flag, and
    // joins the hover list if that flag is set.
    sprite.DeserializeUI(element, this);
}

void UIRenderer::RemoveFromOwner()
{
    if (owner != nullptr)
        owner->RemoveComponent<UIRenderer>();
}

// Writing position alone would not move the picture, since drawing uses the matrix built from
// uiTranslation.
void UIRenderer::SetPosition(float x, float y)
{
    position = {x, y};
    sprite.uiTranslation = Matrix3::Translation(position);
    sprite.UpdateMatrix();
}

void UIRenderer::SetScale(float x, float y)
{
    sprite.sizeScale = {x, y};
    // The size of the whole sheet, not of one frame: 400 x 200 at 0.5 gives 200 x 100 whatever the
    // slicing. It uses the texture held now, so a later texture needs another SetScale.
    size = {sprite.textureSize.x * x, sprite.textureSize.y * y};
    sprite.SetSize(x, y);
}

void UIRenderer::SetTexture(bool mirrored, bool alpha, const std::string& path, float columns, float rows)
{
    if (path.empty())
    {
        active = false;
        return;
    }
    sprite.SetTexture(mirrored, alpha, path, columns, rows);
    active = true;
    // Resets only the stored factors; size is not recomputed here.
    sprite.sizeScale = {1.0f, 1.0f};
}

void UIRenderer::LoadAnimationSet(bool mirrored, bool alpha, const std::string& path, float columns, float rows)
{
    if (path.empty())
    {
        active = false;
        return;
    }
    sprite.LoadAnimationSet(mirrored, alpha, path, columns, rows);
}

void UIRenderer::PlayAnimation(const std::string& animationName)
{
    const AnimationFrame* animation = sprite.FindAnimation(animationName);
    // An unknown name leaves the current animation running.
    if (animation == nullptr)
        return;
    sprite.PlayRange(animation->startColumn, animation->startRow, animation->endColumn, animation->endRow);
    sprite.framesPerSecond = WholeToInt(animation->speed);
}

// Sets both numbers together, as Deserialize does, but does not sort the draw list.
void UIRenderer::SetLayer(int layer)
{
    entry.layer = layer;
    layerCopy = layer;
}

void UIRenderer::DrawEntry() { sprite.DrawUI(active); }

void UIRenderer::Inspect()
{
    ImGui::Checkbox("UI Active", &active);
    float place[2] = {position.x, position.y};
    ImGui::InputFloat2("UI Position", place);
    // The setters run on each pass, edited or not, so the matrices also pick up values that were
    // written straight to the fields.
    SetPosition(place[0], place[1]);
    float scale[2] = {sprite.sizeScale.x, sprite.sizeScale.y};
    ImGui::InputFloat2("UI Scale", scale);
    SetScale(scale[0], scale[1]);
    ImGui::InputFloat("UI Rotation", &rotation, 0.0f, 0.0f, "%f");
    sprite.SetRotation(rotation);
    ImGui::Checkbox("UI Button", &hoverEnabled);
    if (ImGui::RadioButton("SQUARE", shape == Square))
        shape = Square;
    ImGui::SameLine();
    if (ImGui::RadioButton("CIRCLE", shape == Circle))
        shape = Circle;
    float slice[2] = {sprite.columns, sprite.rows};
    // Compared with the current slicing too, so an edit that ends on the same numbers does not
    // slice again.
    if (ImGui::InputFloat2("UV UI slice", slice) && (slice[0] != sprite.columns || slice[1] != sprite.rows))
        sprite.SetUVSlice(slice[0], slice[1]);
    int frame[2] = {sprite.currentColumn, sprite.currentRow};
    if (ImGui::InputInt2("UV UI Frame", frame))
    {
        sprite.currentColumn = frame[0];
        sprite.currentRow = frame[1];
        sprite.UpdateUVOffset();
    }
    // ImGui identifies widgets by their label, so these UI-specific texts keep the controls
    // distinct from others in the same window.
    static const char* const rows[7] = {"UIName ", "UIstartFrame ", "UIendFrame ", "UIspeedFrame ",
                                        "UIbuttonPlay ", "Once ", "erase "};
    sprite.InspectSheet(entry.layer, layerCopy,
                        {"Layer UI", "##PlayWhenAwakeUI", "NameAnimUI", "Select Texture UI", "Stop UI Animation", rows,
                         "add UI animation frame", "clear UI color"});
}
