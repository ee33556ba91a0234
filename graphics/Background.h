#pragma once
#include "graphics/UIComponent.h"

// The full-screen image drawn before everything else each frame. Has no
// owner object and is in no draw list; the graphics system owns it.
class Background : public UIComponent
{
public:
    Background();
    ~Background() override;

    // With shader 0 in use: once over the whole window, then once per player
    // view while its split-screen flag is set.
    void Draw();

    // Scale by the design resolution: the unit quad covers UI space.
    Matrix3 screenMatrix;

    // A picture of one opaque colour under an opaque tint is drawn as a clear
    // to that colour; false draws it through the shader like any other (a
    // test compares the two).
    bool clearWhenPlain = true;

private:
    bool FillsWithOneColour() const;
};
