#pragma once
// Fixture pieces of the waypoint walkers.
#include "harness/ScriptedPlay.h"

#include "engine/Vector2.h"

namespace waypoint_test
{
// A guest that walks the waypoints: an idle and a walk animation on a plain
// picture, and a looping footstep emitter, so the sound lasts as long as the
// walk does and only the walker can end it.
inline ObjectSpec Guest(Vector2 position)
{
    return ObjectSpec("Guest", position)
        .Component("SpriteRenderer", {{"Path", "Data/Assets/White.png"},
                                      {"UVdimension0", "2"},
                                      {"AnimationSize", "2"},
                                      {"strName0", "Idle"},
                                      {"AniSpeed0", "1"},
                                      {"strName1", "Walk"},
                                      {"AniStartX1", "1"},
                                      {"AniEndX1", "1"},
                                      {"AniSpeed1", "1"}})
        .Component("AudioEmitter", {{"Loop", "true"}})
        .Behaviour("WaypointEntity");
}
} // namespace waypoint_test
