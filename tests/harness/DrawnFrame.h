#pragma once
// What the last frame drew, read from the scene rather than from pixels:
// every sprite, screen element and text of the two draw lists that drew, in
// draw order, with the window rectangle it covered in view 0 (the only view
// of the front end). A layout check asks of it that every text lies inside
// the window and that nothing drawn after a text lies over it.
//
//     play.AtFrameEnd([](ScriptedPlay& p) {
//         if (p.Frame() == 90)
//             for (const std::string& problem : LayoutProblems(DrawnFrame()))
//                 ADD_FAILURE() << problem;
//     });
#include "engine/Vector2.h"

#include <array>
#include <string>
#include <vector>

struct DrawnRect
{
    float left = 0.0f; // window pixels, y up from the bottom edge
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool Overlaps(const DrawnRect& other, float margin) const;
    bool Inside(const DrawnRect& other, float margin) const;
};

struct DrawnItem
{
    enum Kind
    {
        Sprite,
        Screen, // a UI element
        Text,
    };
    Kind kind = Sprite;
    std::string object; // the owner's name, with its parents' ("Comic/Page1/Key")
    std::string words;  // a text's text
    float colour[3] = {0.0f, 0.0f, 0.0f}; // a text's colour
    int layer = 0;
    bool uiList = false;
    DrawnRect rect;
};

struct DrawnFrameView
{
    float width = 0.0f; // the window's client size
    float height = 0.0f;
    std::vector<DrawnItem> items; // in draw order
};

// The entries of both draw lists that drew in the last frame.
DrawnFrameView DrawnFrame();

// One line per fault: a text that the window's edge cuts, that runs into
// another text, or that a sprite or element drawn after it overlaps. Texts drawn before the last
// thing that covers the whole window (a dimmed backdrop, a fade) are behind
// the screen in front and not checked; so are texts wholly outside the
// window (a camera looking at another part of the scene).
std::vector<std::string> LayoutProblems(const DrawnFrameView& frame);

// One line per text that does not stand out from what lies around it: the
// contrast ratio (as the web's accessibility rules define it, from relative
// luminance) of its colour against the median of the drawn pixels on a ring
// just outside its rectangle is below minimumRatio (3 is the rule for large
// text). Reads the back buffer, so the frame must have been rasterised; texts
// the layout rules skip (behind a full-window cover, off the window) are
// skipped here too.
std::vector<std::string> ContrastProblems(const DrawnFrameView& frame, float minimumRatio = 3.0f);

// The frame as lines "kind layer object [words] rect", for a failure message.
std::string Describe(const DrawnFrameView& frame);

// The colour drawn at a world point with the camera at the origin at scale 1
// (1920 x 1080 world pixels fill the window), read from the back buffer: the
// frame must have been rasterised.
std::array<int, 3> PixelAt(Vector2 world);

// Keeps the frame just drawn as <name>.png in the folder HV_SCREENSHOTS
// names, when it is set; a picture that cannot be written fails the test.
void KeepPicture(const std::string& name);
// Fails the test for each of the frame's layout problems (named after the
// picture), then keeps the picture.
void LookAtDrawnFrame(const std::string& name);
