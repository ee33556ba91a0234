/*
 * Prepares the measurements of a fill bar and optionally shakes the whole bar. Awake looks up the
 * sprites and derives halfWidth, which the script that sets the fill needs; Update touches only
 * the bar's own position and leaves the overlay's local placement alone.
 */
#include "gameplay/PercentageBar.h"

#include "gameplay/RandomDirection.h"
#include "graphics/SpriteRenderer.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>

namespace
{
const StoredField<PercentageBar> storedFields[] = {
    {"IsJittering", "Is Jittering", &PercentageBar::IsJittering},
    {"JitterMagnitude", "Jitter Magnitude", &PercentageBar::JitterMagnitude},
};

const BehaviourRegistration<PercentageBar> registration("PercentageBar");
}

PercentageBar::PercentageBar(GameObject* owner) : ScriptableBehaviour(owner, "PercentageBar") {}

// The first child named "Overlay" ends the search, even if it has no sprite. A frame 200 pixels
// wide gives a halfWidth of 1; at a fill of 0.25 the overlay then sits at x = -0.75 and spans -1
// to -0.5, keeping its left edge.
void PercentageBar::Awake()
{
    barSprite = owner->GetComponent<SpriteRenderer>();
    for (GameObject* child : owner->transform.GetChildren())
        if (child->name == "Overlay")
        {
            overlaySprite = child->GetComponent<SpriteRenderer>();
            break;
        }
    // Pixels to world units (100 a unit), halved.
    halfWidth = overlaySprite != nullptr ? overlaySprite->sprite.frameSize.x / 100.0f * 0.5f : 0.0f;
}

void PercentageBar::Update()
{
    if (!IsJittering)
        return;
    const Vector2 next = RandomUnitDirection() * JitterMagnitude;
    // Taking off the previous offset first keeps the shake centred on the bar's position.
    owner->transform.SetLocalPosition(owner->transform.localPosition - offset + next);
    offset = next;
}

void PercentageBar::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void PercentageBar::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void PercentageBar::Inspect()
{
    InspectStoredFields(storedFields, *this);
}

void PercentageBar::RemoveFromOwner() { owner->RemoveBehaviour<PercentageBar>(); }
