/*
 * Moves a text upwards and fades it by its remaining lifetime, then has its object destroyed.
 * Awake copies the stored timer as the full duration, so the fields must be read before it runs;
 * Update then counts that same timer down and divides it by the copy.
 */
#include "minigames/DovuveZaride/MakeupMayhem_Score.h"

#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/TextRenderer.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"

namespace
{
const BehaviourRegistration<MakeupMayhem_Score> registration("MakeupMayhem_Score");

const StoredField<MakeupMayhem_Score> storedFields[] = {
    {"upSpeed", "upSpeed", &MakeupMayhem_Score::upSpeed},
    {"timer", "timer", &MakeupMayhem_Score::timer},
};
} // namespace

MakeupMayhem_Score::MakeupMayhem_Score(GameObject* owner) : ScriptableBehaviour(owner, "MakeupMayhem_Score") {}

void MakeupMayhem_Score::Awake()
{
    text = owner->GetComponent<TextRenderer>();
    startTime = timer;
    owner->active = true;
}

void MakeupMayhem_Score::Update()
{
    // The negated test also ends the pop-up on a NaN timer. A timer stored as zero ends it on the
    // first update.
    if (!(timer > 0.0f))
    {
        if (ObjectManager* objects = ObjectManager::Get())
            objects->Destroy(owner);
        return;
    }
    const float dt = Time::scaledFrameTime;
    timer -= dt;
    const Vector2 at = owner->transform.GetWorldPosition();
    owner->transform.SetWorldPosition({at.x, at.y + upSpeed * dt});
    // Alpha is the share of time left: startTime 2 and timer 0.5 give 0.25. The guard avoids
    // dividing by zero.
    colour[3] = startTime > 0.0f ? timer / startTime : 0.0f;
    if (text != nullptr)
        for (int c = 0; c < 4; ++c)
            text->fontColour[c] = colour[c];
}

void MakeupMayhem_Score::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void MakeupMayhem_Score::Deserialize(tinyxml2::XMLElement* element) { ReadStoredFields(storedFields, *this, element); }

void MakeupMayhem_Score::Inspect() { InspectStoredFields(storedFields, *this); }

void MakeupMayhem_Score::RemoveFromOwner() { RemoveExactBehaviour<MakeupMayhem_Score>(owner); }
