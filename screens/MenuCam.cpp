/*
 * Centres a camera child between two characters every frame, within a horizontal range. Awake
 * finds both children by name, and Update does nothing while either is missing. The two limits are
 * the stored state: one field table drives cloning, saving, loading and the inspector, so an entry
 * added there reaches all four.
 */
#include "screens/MenuCam.h"

#include "gameplay/ExactRemoval.h"
#include "gameplay/Playable.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>

#include <algorithm>

namespace
{
const StoredField<MenuCam> storedFields[] = {
    {"leftLimit", "left Limit", &MenuCam::leftLimit},
    {"rightLimit", "right Limit", &MenuCam::rightLimit},
};
}

static const BehaviourRegistration<MenuCam> registration("MenuCam");

void MenuCam::Awake()
{
    camera = nullptr;
    ponta = nullptr;
    for (GameObject* child : owner->transform.GetChildren())
    {
        if (child->name == "MainCam")
            camera = child;
        else if (child->name == "Ponta")
            ponta = child;
    }
}

void MenuCam::Update()
{
    if (camera == nullptr || ponta == nullptr)
        return;
    // Two people share the screen: the camera keeps the point between Ponta
    // and the other player's character in the middle, within its limits.
    float x = ponta->transform.GetWorldPosition().x;
    // The first active playable that passes these tests settles the midpoint; the break keeps
    // later ones from pulling it further. Ponta at 4 and the other at 5 give 4.5, which the
    // default limits cut to 3.16.
    for (const Playable* playable : Playable::LivePlayables())
        if (playable != nullptr && playable->owner != nullptr && playable->owner != ponta && !playable->IsPonta &&
            playable->owner->IsActiveInHierarchy())
        {
            x = (x + playable->owner->transform.GetWorldPosition().x) / 2.0f;
            break;
        }
    camera->transform.SetWorldPosition({std::clamp(x, leftLimit, rightLimit), 0.0f});
}

ScriptableBehaviour* MenuCam::Clone(GameObject* newOwner)
{
    // Only the limits are copied; the child pointers stay null until the copy's own Awake.
    auto* copy = new MenuCam(newOwner);
    CopyStoredFields(storedFields, *this, *copy);
    return copy;
}

void MenuCam::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void MenuCam::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void MenuCam::Inspect()
{
    InspectStoredFields(storedFields, *this);
}

void MenuCam::RemoveFromOwner() { RemoveExactBehaviour<MenuCam>(owner); }
