#pragma once
#include "gameplay/Portal.h"

class Collider2D;
class Playable;
class SpriteRenderer;

// A flight of stairs: moves a playable to the next (up) or previous (down)
// stairs of its network. Its children "UpArrow" and "DownArrow" are hidden
// when it wakes.
class Stairs : public Portal
{
public:
    explicit Stairs(GameObject* owner);

    // The portal reading, then the collider, the sprite and the arrows.
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Awake() override;
    // Fixes canGoUp and canGoDown from the stairs' place in its network,
    // once every portal of the level has been read.
    void Start() override;
    void RemoveFromOwner() override;

    // Refuses, so "ActionDown" at stairs falls through to what else is touched.
    bool Interact(Playable* playable) override;
    // Places the playable at the next (previous) stairs; velocity, state and
    // controls are left as they are.
    void GoUp(Playable* playable);
    void GoDown(Playable* playable);

    Collider2D* collider = nullptr;
    SpriteRenderer* sprite = nullptr;
    SpriteRenderer* upArrow = nullptr;
    SpriteRenderer* downArrow = nullptr;
    bool canGoUp = false;
    bool canGoDown = false;
    bool usable = true;

private:
    void FindParts();
    void MoveTo(Playable* playable, Portal* target);
};
