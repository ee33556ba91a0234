/*
 * Plays a star's short life: a bloom, a vertical drift and then destruction of its object.
 * Initialize picks the sign, texture and sound; Start copies the timings to a Bloom on the same
 * object and queues a wait followed by BeginMove. Update advances that sequence and, once moving
 * is set, calls Move until the drift is done. The sign has to be set before BeginMove runs, since
 * it decides the drift's direction.
 */
#include "gameplay/ScoreStar.h"

#include "audio/AudioEmitter.h"
#include "engine/DebugSystem.h"
#include "engine/TimeSystem.h"
#include "gameplay/Bloom.h"
#include "graphics/SpriteRenderer.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/ObjectManager.h"
#include "scene/StoredNumbers.h"
#include "scene/XmlValues.h"

#include <imgui.h>

namespace
{
const BehaviourRegistration<ScoreStar> registration("ScoreStar");

const char* const sparkles[3] = {"SFX_Sparkle_1.wav", "SFX_Sparkle_2.wav", "SFX_Sparkle_3.wav"};
const char* const shatters[3] = {"SFX_Shatter_1.wav", "SFX_Shatter_2.wav", "SFX_Shatter_3.wav"};

const StoredField<ScoreStar> tunables[] = {
    {"BloomFirstScale", "Bloom First Scale", &ScoreStar::BloomFirstScale},
    {"BloomSecondScale", "Bloom Second Scale", &ScoreStar::BloomSecondScale},
    {"BloomEndScale", "Bloom End Scale", &ScoreStar::BloomEndScale},
    {"BloomExpandTime", "Bloom Expand Time", &ScoreStar::BloomExpandTime},
    {"BloomStillTime", "Bloom Still Time", &ScoreStar::BloomStillTime},
    {"BloomRetractTime", "Bloom Retract Time", &ScoreStar::BloomRetractTime},
    {"BloomRotations", "Bloom Rotations", &ScoreStar::BloomRotations},
    {"UpDist", "Upwards Distance", &ScoreStar::UpDist},
    {"DownDist", "Downwards Distance", &ScoreStar::DownDist},
};
}

ScoreStar::ScoreStar(GameObject* owner) : ScriptableBehaviour(owner, "ScoreStar"), sequence(this) {}

void ScoreStar::Initialize(int newSign, int variant)
{
    // Activation comes before the sign check, so an object given an invalid sign still becomes
    // active but keeps its texture and plays no clip.
    owner->active = true;
    if (newSign != 1 && newSign != -1)
    {
        DebugSystem::LogAndPrint("ScoreStar initialized with neither -1 nor 1");
        return;
    }
    sign = newSign;
    if (SpriteRenderer* sprite = owner->GetComponent<SpriteRenderer>())
        sprite->SetTexture(true, true, sign == 1 ? "Data/Assets/UI/Star_Yellow.png" : "Data/Assets/UI/Star_Orange.png",
                           1.0f, 1.0f);
    if (variant < 0 || variant > 2)
        return;
    if (AudioEmitter* emitter = owner->GetComponent<AudioEmitter>())
        emitter->PlayAudioClip(sign == 1 ? sparkles[variant] : shatters[variant]);
}

void ScoreStar::Start()
{
    if (Bloom* bloom = owner->GetBehaviour<Bloom>())
    {
        bloom->firstFactor = BloomFirstScale;
        bloom->secondFactor = BloomSecondScale;
        bloom->expandTime = BloomExpandTime;
        bloom->stillTime = BloomStillTime;
        bloom->retractTime = BloomRetractTime;
        bloom->turns = WholeToInt(BloomRotations);
        // An end scale of 0 is passed on as 0.001, so the bloom is not given an exact zero.
        bloom->Play(0.001f, BloomEndScale == 0.0f ? 0.001f : BloomEndScale);
    }
    // The wait spans the bloom's expand and still times, so the drift starts with the retraction.
    // It is queued even without a Bloom, so such a star still drifts and is destroyed.
    sequence.AddStep(&ScoreStar::Wait, BloomExpandTime + BloomStillTime);
    sequence.AddStep(&ScoreStar::BeginMove, 0.0f);
}

void ScoreStar::Update()
{
    sequence.Update();
    if (moving)
        Move();
}

void ScoreStar::BeginMove()
{
    elapsed = 0.0f;
    startY = owner->transform.GetWorldPosition().y;
    targetY = sign == -1 ? startY - DownDist : startY + UpDist;
    moving = true;
}

// The drift runs beside the bloom's settle and ends with it.
void ScoreStar::Move()
{
    elapsed += Time::scaledFrameTime;
    // A retract time of 0 is done on the first call, so the division below is not reached. With
    // startY 100, targetY 140 and 0.5 seconds, elapsed 0.25 gives 120.
    const bool done = elapsed >= BloomRetractTime;
    const float y = done ? targetY : startY + (targetY - startY) * elapsed / BloomRetractTime;
    owner->transform.SetWorldPosition({owner->transform.GetWorldPosition().x, y});
    if (done)
    {
        moving = false;
        if (ObjectManager* manager = ObjectManager::Get())
            manager->Destroy(owner);
    }
}

void ScoreStar::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(tunables, *this, document, parent);
}

void ScoreStar::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(tunables, *this, element);
    const std::string object = owner != nullptr ? owner->name : std::string("(no object)");
    // Start converts this stored number to an int for Bloom::turns, so it is checked on loading as
    // a whole number within the bloom's limits.
    BloomRotations = CheckStoredWhole(BloomRotations, -Bloom::MaxStoredTurns, Bloom::MaxStoredTurns, 0.0f,
                                      {"ScoreStar::Deserialize", object}, "BloomRotations");
}

void ScoreStar::Inspect()
{
    InspectStoredFields(tunables, *this);
}

void ScoreStar::RemoveFromOwner() { owner->RemoveBehaviour<ScoreStar>(); }
