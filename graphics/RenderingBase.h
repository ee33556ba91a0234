#pragma once

#include "engine/Prefetch.h"

class Component;

// One entry of the graphics system's world or UI draw list. Every renderer
// component embeds exactly one; the lists hold plain pointers and own nothing.
struct RenderingBase
{
    // What an entry is: the lists hold all kinds, picking looks at 0 and 1.
    enum Kind
    {
        Sprite = 0,
        UISprite = 1,
        Text = 2,
        Particles = 3,
    };

    virtual ~RenderingBase() = default;
    // Draws the owning component into every view that applies.
    virtual void Draw() = 0;
    // Asks for the memory Draw will read, a few entries ahead of drawing:
    // stage 0 the renderer component, stage 1 its object.
    virtual void Prefetch(int stage) const { (void)stage; }
    // The renderer component the entry belongs to.
    virtual Component* GetComponent() const = 0;

    int kind = Sprite;
    int layer = 0;
};

// The entry of renderer type T: Draw calls T::DrawEntry(), where T applies
// its own active flag.
template <typename T>
struct RenderingGraphics : RenderingBase
{
    explicit RenderingGraphics(T* owner, int entryKind) : owner(owner) { kind = entryKind; }

    void Draw() override
    {
        if (owner != nullptr)
            owner->DrawEntry();
    }
    Component* GetComponent() const override { return owner; }
    void Prefetch(int stage) const override
    {
        if (owner == nullptr)
            return;
        if (stage == 0)
            PrefetchObject(owner);
        else if (owner->owner != nullptr)
            PrefetchObject(owner->owner);
    }

    T* owner;
};
