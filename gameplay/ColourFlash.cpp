/*
 * Drives the sprite's colour through two timed legs. Flash stores the three colours and switches
 * the behaviour on; Update blends towards colourB, then towards colourC, and switches the
 * behaviour off again. The two legs share elapsed, which restarts at zero between them. Without a
 * sprite the timing still runs but nothing is written.
 */
#include "gameplay/ColourFlash.h"

#include "engine/TimeSystem.h"
#include "graphics/SpriteRenderer.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

namespace
{
const BehaviourRegistration<ColourFlash> registration("ColourFlash");

// t is not clamped. A channel going from 1 to 0 at t = 0.25 gives 0.75.
ColourFlash::Colour Mix(const ColourFlash::Colour& from, const ColourFlash::Colour& to, float t)
{
    ColourFlash::Colour mixed{};
    for (std::size_t i = 0; i < mixed.size(); ++i)
        mixed[i] = from[i] + (to[i] - from[i]) * t;
    return mixed;
}
}

ColourFlash::ColourFlash(GameObject* owner) : ScriptableBehaviour(owner, "ColourFlash") {}

void ColourFlash::Awake()
{
    sprite = owner->GetComponent<SpriteRenderer>();
    SetActive(false);
}

// A flash is under way while a leg runs, including the frame its second leg
// begins (elapsed is 0 there too).
void ColourFlash::EndRunningFlash()
{
    if (leg == Leg::None)
        return;
    SetColour(colourC);
    leg = Leg::None;
    SetActive(false);
}

void ColourFlash::Flash(const Colour& a, const Colour& b, const Colour& c, float t1, float t2)
{
    EndRunningFlash();
    colourA = a;
    colourB = b;
    colourC = c;
    if (t1 != 0.0f)
        time1 = t1;
    if (t2 != 0.0f)
        time2 = t2;
    leg = Leg::FadeToB;
    elapsed = 0.0f;
    SetActive(true);
}

void ColourFlash::FlashFromCurrent(const Colour& b, const Colour& c, float t1, float t2)
{
    // Must come before CurrentColour is read, or the new fade would start from a half-blended
    // colour. The same call inside Flash then finds no leg running and does nothing.
    EndRunningFlash();
    Flash(CurrentColour(), b, c, t1, t2);
}

void ColourFlash::Update()
{
    elapsed += Time::scaledFrameTime;
    if (leg == Leg::FadeToB)
    {
        // The end is tested before the division, so the leg finishes on exactly colourB and a
        // time1 of 0 never divides.
        SetColour(elapsed >= time1 ? colourB : Mix(colourA, colourB, elapsed / time1));
        if (elapsed >= time1)
        {
            elapsed = 0.0f;
            leg = Leg::FadeToC;
        }
    }
    else if (leg == Leg::FadeToC)
    {
        // On the last frame elapsed / time2 can pass 1; the exact colourC written below replaces
        // that overshoot within the same Update.
        SetColour(Mix(colourB, colourC, elapsed / time2));
        if (elapsed >= time2)
        {
            elapsed = 0.0f;
            SetColour(colourC);
            leg = Leg::None;
            SetActive(false);
        }
    }
}

void ColourFlash::SetColour(const Colour& colour)
{
    if (sprite == nullptr)
        return;
    for (std::size_t i = 0; i < colour.size(); ++i)
        sprite->sprite.colour[i] = colour[i];
}

ColourFlash::Colour ColourFlash::CurrentColour() const
{
    if (sprite == nullptr)
        return colourC;
    return {sprite->sprite.colour[0], sprite->sprite.colour[1], sprite->sprite.colour[2], sprite->sprite.colour[3]};
}
