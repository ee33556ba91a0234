/*
 * Drives the object's local scale along a triangle wave from baseScale to targetScale and back.
 * Deserialize marks a requested start by making elapsed non-zero, Awake turns that mark into a
 * Pulse call, and Update then plays the wave. elapsed is both the position in the period and the
 * sign that a pulse is under way, with 0 meaning idle to Pulse.
 */
#include "gameplay/Pulsate.h"

#include "engine/TimeSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/XmlValues.h"

#include <imgui.h>

namespace
{
const BehaviourRegistration<Pulsate> registration("Pulsate");

// Kept by hand, not in a stored-field table: the stored flag is no field of
// its own but whether elapsed is non-zero, and the panel edits elapsed.
constexpr const char* OnStartKey = "PulsateOnStart";
}

Pulsate::Pulsate(GameObject* owner) : ScriptableBehaviour(owner, "Pulsate") {}

void Pulsate::Awake()
{
    if (elapsed != 0.0f)
        Pulse(0.0f, 0.0f);
    else
        SetActive(false);
}

void Pulsate::Pulse(float newFactor, float duration)
{
    if (newFactor != 0.0f)
        factor = newFactor;
    if (duration != 0.0f)
        halfPeriod = duration / 2.0f;
    if (elapsed == 0.0f || baseScale == Vector2{0.0f, 0.0f})
        baseScale = owner->transform.localScale;
    else
    {
        elapsed = 0.0f;
        owner->transform.localScale = baseScale;
        owner->transform.SetLinearMap();
    }
    // A zero axis would make the transform singular for the whole pulse.
    if (baseScale.x == 0.0f)
        baseScale.x = 0.001f;
    if (baseScale.y == 0.0f)
        baseScale.y = 0.001f;
    // The target is fixed here, so a change to factor shows only after the next Pulse.
    targetScale = baseScale * factor;
    SetActive(true);
}

void Pulsate::Update()
{
    Vector2 scale = baseScale;
    // With base 1, target 1.2 and halfPeriod 1, elapsed 0.5 gives 1.1 on the way up and 1.5 gives
    // 1.1 on the way down. A halfPeriod of 0 or less skips the division and holds the base scale.
    if (halfPeriod > 0.0f)
    {
        if (elapsed < halfPeriod)
            scale = baseScale + (targetScale - baseScale) * (elapsed / halfPeriod);
        else
            scale = targetScale + (baseScale - targetScale) * ((elapsed - halfPeriod) / halfPeriod);
    }
    owner->transform.localScale = scale;
    owner->transform.SetLinearMap();
    elapsed += unscaledTime ? Time::frameTime : Time::scaledFrameTime;
    if (elapsed >= 2.0f * halfPeriod)
        elapsed = 0.0f;
}

void Pulsate::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteXmlElement(document, parent, OnStartKey, elapsed != 0.0f);
}

void Pulsate::Deserialize(tinyxml2::XMLElement* element)
{
    bool onStart = false;
    if (ReadXmlBool(element, OnStartKey, onStart) && onStart)
        elapsed = 1.0f;
}

void Pulsate::Inspect() { ImGui::InputFloat("OnStart (non-zero if yes)", &elapsed); }

void Pulsate::RemoveFromOwner() { owner->RemoveBehaviour<Pulsate>(); }
