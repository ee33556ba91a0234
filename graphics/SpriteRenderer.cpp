/*
 * Connects a SpriteComponent to the world draw list and forwards texture, animation and frame
 * calls to it. The constructor gives the list a pointer to the member entry, and the destructor
 * takes it out again before that member dies. Drawing comes back through DrawEntry, which hands
 * the sprite the active flag. The layer is held twice, in entry.layer and layerCopy, and loading
 * or setting it here updates both.
 */
#include "graphics/SpriteRenderer.h"

#include "graphics/GraphicsSystem.h"
#include "scene/ComponentFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredNumbers.h"
#include "scene/XmlValues.h"

#include <imgui.h>

static const ComponentRegistration<SpriteRenderer> registration("SpriteRenderer");

SpriteRenderer::SpriteRenderer(GameObject* owner) : Component(owner, "SpriteRenderer"), entry(this, RenderingBase::Sprite)
{
    sprite.owner = owner;
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->AddToWorldList(&entry);
}

SpriteRenderer::~SpriteRenderer()
{
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->RemoveFromWorldList(&entry);
}

// Only the owner is passed on: the clone takes over neither the sprite's state nor the layer.
Component* SpriteRenderer::Clone(GameObject* newOwner) { return new SpriteRenderer(newOwner); }

void SpriteRenderer::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteXmlElement(document, parent, "layer", entry.layer);
    sprite.Serialize(document, parent);
}

void SpriteRenderer::Deserialize(tinyxml2::XMLElement* element)
{
    // Serialize does not write this flag; the level file does, for every component.
    ReadXmlBool(element, "Active", active);
    if (ReadXmlInt(element, "layer", entry.layer))
        layerCopy = entry.layer;
    sprite.Deserialize(element, true);
}

void SpriteRenderer::RemoveFromOwner()
{
    if (owner != nullptr)
        owner->RemoveComponent<SpriteRenderer>();
}

void SpriteRenderer::SetTexture(bool mirrored, bool alpha, const std::string& path, float columns, float rows)
{
    if (path.empty())
    {
        active = false;
        return;
    }
    sprite.SetTexture(mirrored, alpha, path, columns, rows);
    active = true;
    sprite.playing = false;
    sprite.SetFrame(0, 0);
}

void SpriteRenderer::LoadAnimationSet(bool mirrored, bool alpha, const std::string& path, float columns, float rows)
{
    if (path.empty())
    {
        active = false;
        return;
    }
    active = true;
    sprite.LoadAnimationSet(mirrored, alpha, path, columns, rows);
}

void SpriteRenderer::PlayAnimation(const std::string& animationName)
{
    sprite.PlayAnimation(animationName);
    sprite.currentAnimation = animationName;
}

void SpriteRenderer::PlayAnimationOnce(const std::string& animationName)
{
    const AnimationFrame* animation = sprite.FindAnimation(animationName);
    // An unknown name leaves the current animation, its speed and its name as they were.
    if (animation == nullptr)
        return;
    // PlayRangeOnce takes only the range's cells, so the speed is set separately.
    sprite.framesPerSecond = WholeToInt(animation->speed);
    sprite.PlayRangeOnce(animation->startColumn, animation->startRow, animation->endColumn, animation->endRow);
    sprite.currentAnimation = animationName;
}

void SpriteRenderer::SetFrame(int column) { sprite.SetFrame(column, 0); }

std::string SpriteRenderer::GetCurrentAnimationName() const { return sprite.currentAnimation; }

bool SpriteRenderer::ContainsPoint(float x, float y) const
{
    // The null test must come before the call on owner; the matrix test runs only when the other
    // conditions hold.
    return active && owner != nullptr && owner->IsActiveInHierarchy() && sprite.MatrixContains(x, y);
}

void SpriteRenderer::SetLayer(int layer)
{
    entry.layer = layer;
    layerCopy = layer;
}

// Runs for a hidden sprite too: the flag goes in as an argument instead of ending the call here.
void SpriteRenderer::DrawEntry() { sprite.Draw(active); }

void SpriteRenderer::Inspect()
{
    ImGui::Checkbox("Sprite Active", &active);
    float slice[2] = {sprite.columns, sprite.rows};
    ImGui::InputFloat2("UV slice", slice);
    // The slice is written back on every inspected frame, edited or not; the frame below only
    // after an edit, so merely looking at a playing sprite does not call SetFrame.
    sprite.SetUVSlice(slice[0], slice[1]);
    int frame[2] = {sprite.currentColumn, sprite.currentRow};
    if (ImGui::InputInt2("UV Frame", frame))
        sprite.SetFrame(frame[0], frame[1]);
    static const char* const rows[7] = {"Name ", "startFrame ", "endFrame ", "speedFrame ",
                                        "buttonPlay ", "Once ", "erase "};
    sprite.InspectSheet(entry.layer, layerCopy,
                        {"Layer", "##PlayWhenAwake", "NameAnim", "Select Texture", "Stop Animation", rows,
                         "add animation frame", "clear color"});
}
