/*
 * Turns a rating into the visibility and colour of up to five child star sprites. Deserialize and
 * Awake look the stars up, and Awake then draws the loaded rating through SetRating. SetRating
 * redraws the whole bar, while IncrementRating and DecrementRating in modes 0 to 2 change just
 * what a single step affects, and so rely on the bar already matching rating. In modes 1 and 2 the
 * rating methods only repaint; SetDisplayMode is what makes hidden stars visible for those modes.
 */
#include "gameplay/RatingBar.h"

#include "graphics/SpriteRenderer.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace
{
const StoredField<RatingBar> storedFields[] = {
    {"CurrentRating", "Current (Starting) Rating", &RatingBar::rating},
};

const BehaviourRegistration<RatingBar> registration("RatingBar");
}

RatingBar::RatingBar(GameObject* owner) : ScriptableBehaviour(owner, "RatingBar") {}

void RatingBar::Awake()
{
    FindStars();
    SetRating(rating);
}

// Exact names among the children, without the lookup's log line: a bar
// without some of its stars is a layout choice, not an error.
void RatingBar::FindStars()
{
    for (int i = 0; i < 5; ++i)
    {
        // The lookup runs from both Deserialize and Awake; stars already found are kept and only
        // empty slots are searched again.
        if (stars[static_cast<std::size_t>(i)] != nullptr)
            continue;
        const std::string starName = "Star" + std::to_string(i + 1);
        for (GameObject* child : owner->transform.GetChildren())
            if (child->name == starName)
            {
                stars[static_cast<std::size_t>(i)] = child->GetComponent<SpriteRenderer>();
                break;
            }
    }
}

void RatingBar::Show(int star, bool shown)
{
    if (SpriteRenderer* sprite = stars[static_cast<std::size_t>(star - 1)])
        sprite->active = shown;
}

// Only the first three components of colour are used; opacity comes from alpha, which lets mode 2
// draw the opaque black constant at 0.5.
void RatingBar::Paint(int star, const Colour& colour, float alpha)
{
    if (SpriteRenderer* sprite = stars[static_cast<std::size_t>(star - 1)])
    {
        for (int k = 0; k < 3; ++k)
            sprite->sprite.colour[k] = colour[static_cast<std::size_t>(k)];
        sprite->sprite.colour[3] = alpha;
    }
}

void RatingBar::PaintAll(const Colour& colour, float alpha)
{
    for (int star = 1; star <= 5; ++star)
        Paint(star, colour, alpha);
}

void RatingBar::SetRating(int count)
{
    // Negative counts have a meaning only in the two-sided mode; a rejected count leaves both the
    // stars and rating untouched.
    const int lowest = displayMode == 3 ? -5 : 0;
    if (count < lowest || count > 5)
        return;
    for (int star = 1; star <= 5; ++star)
        switch (displayMode)
        {
        case 0:
            Show(star, count >= star);
            break;
        case 1:
            Paint(star, star <= count ? yellow : orange, 1.0f);
            break;
        case 2:
            if (count == 5)
                Paint(star, yellow, 1.0f);
            else if (star <= count)
                Paint(star, black, 0.5f);
            else
                Paint(star, orange, 1.0f);
            break;
        case 3:
            // A count of -2 shows stars 1 and 2 in orange; a count of 2 shows stars 4 and 5 in
            // yellow, since only numbers above 5 - 2 = 3 pass.
            if (count < 0)
            {
                Show(star, star <= -count);
                if (star <= -count)
                    Paint(star, orange, 1.0f);
            }
            else
            {
                Show(star, star > 5 - count);
                if (star > 5 - count)
                    Paint(star, yellow, 1.0f);
            }
            break;
        default:
            break;
        }
    // The sign is dropped, so after -2 a step in mode 3 counts on from 2 on the yellow side.
    rating = std::abs(count);
}

void RatingBar::IncrementRating()
{
    if (rating >= 5)
        return;
    // The old value is held in r because SetRating in mode 3 already stores r + 1; incrementing
    // rating at the end would count that step twice.
    const int r = rating;
    switch (displayMode)
    {
    case 0:
        Show(r + 1, true);
        break;
    case 1:
        Paint(r + 1, yellow, 1.0f);
        break;
    case 2:
        Paint(r + 1, black, 0.5f);
        // Going from 4 to 5 turns the black stars yellow as well.
        if (r + 1 == 5)
            PaintAll(yellow, 1.0f);
        break;
    case 3:
        // The two-sided bar is driven by SetRating; a step up fills the yellow side.
        SetRating(r + 1);
        break;
    default:
        break;
    }
    rating = r + 1;
}

void RatingBar::DecrementRating()
{
    if (rating <= 0)
        return;
    const int old = rating;
    rating -= 1;
    const int r = rating;
    switch (displayMode)
    {
    case 0:
        Show(r + 1, false);
        break;
    case 1:
        Paint(r + 1, orange, 1.0f);
        std::cout << "color of " << r << " star changed" << std::endl;
        break;
    case 2:
        // Leaving 5 undoes the all-yellow state: all five turn black first, then the star just
        // lost is painted orange, so the order matters.
        if (old == 5)
            PaintAll(black, 0.5f);
        Paint(r + 1, orange, 1.0f);
        break;
    case 3:
        SetRating(r);
        break;
    default:
        break;
    }
}

void RatingBar::SetDisplayMode(int mode)
{
    if (mode < 0 || mode > 3)
        return;
    displayMode = mode;
    for (int star = 1; star <= 5; ++star)
        switch (mode)
        {
        case 0:
            Paint(star, yellow, 1.0f);
            Show(star, star <= rating);
            break;
        case 1:
            Show(star, true);
            Paint(star, star <= rating ? yellow : orange, 1.0f);
            break;
        case 2:
            Show(star, true);
            if (rating == 5)
                Paint(star, yellow, 1.0f);
            else
                Paint(star, star <= rating ? black : orange, 0.5f);
            break;
        case 3:
            if (star <= 5 - rating)
                Show(star, false);
            else
                Paint(star, yellow, 1.0f);
            break;
        default:
            break;
        }
}

void RatingBar::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void RatingBar::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
    FindStars();
}

void RatingBar::Inspect()
{
    InspectStoredFields(storedFields, *this);
}

void RatingBar::RemoveFromOwner() { owner->RemoveBehaviour<RatingBar>(); }
