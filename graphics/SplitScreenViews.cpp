/*
 * Decides where each view lands in the window and which world pixels it shows. SetSplitScreen
 * places the centres in device coordinates, ScissorFor gives the matching window rectangles, and
 * BuildProjection combines a view's position, size and centre into a matrix. The centres and the
 * scissor tables describe the same layout twice, so a change to one needs the same change in the
 * other.
 */
#include "graphics/SplitScreenViews.h"

#include "graphics/GraphicsSystem.h"

#include <GL/glew.h>

SplitScreenViews::SplitScreenViews()
{
    for (int i = 0; i < ViewCount; ++i)
    {
        CameraView& view = views[i];
        // Views 0 to 4 start at half extents of 960 x 540, views 5 and 6 at twice that.
        const Vector2 size = i <= ScreenView ? Vector2(960.0f, 540.0f) : Vector2(1920.0f, 1080.0f);
        view.size = size;
        view.baseSize = size;
    }
}

void SplitScreenViews::SetSplitScreen(int newMode)
{
    mode = newMode;
    Vector2 size(960.0f, 540.0f);
    switch (newMode)
    {
    case 1:
        views[0].centre = {0.0f, 0.0f};
        break;
    case 2:
        views[0].centre = {0.0f, 0.5f};
        views[1].centre = {0.0f, -0.5f};
        break;
    case 3:
        views[0].centre = {-0.5f, 0.5f};
        views[1].centre = {0.5f, 0.5f};
        views[2].centre = {0.0f, -0.5f};
        // A quarter of the window spans 1 device unit instead of 2, so doubling the half extents
        // keeps 1920 x 1080 world pixels in each view.
        size = {1920.0f, 1080.0f};
        break;
    case 4:
        views[0].centre = {-0.5f, 0.5f};
        views[1].centre = {0.5f, 0.5f};
        views[2].centre = {-0.5f, -0.5f};
        views[3].centre = {0.5f, -0.5f};
        size = {1920.0f, 1080.0f};
        break;
    // Other modes leave the centres as they were, but the loop below still resets sizes and
    // positions.
    default:
        break;
    }
    for (int i = 0; i < 4; ++i)
    {
        views[i].size = size;
        views[i].baseSize = size;
        views[i].position = {0.0f, 0.0f};
        views[i].zoomRate = {0.00016f, 0.000045f};
    }
}

ScissorRect SplitScreenViews::ScissorFor(int index, int mode, int w, int h)
{
    // For 1920 x 1080 this gives x 320, y 216, width 1216 and height 864.
    if (index == EditorPanelScissor)
        return {w / 6, h / 5, w - w / 5 - w / 6, h - h / 5};
    if (index >= FirstPreviewScissor && index <= FirstPreviewScissor + 3)
    {
        // At a width of 1920, c is 274 + 101 = 375 and g is 274 + 32 = 306, so the previews start
        // at 375, 681, 987 and 1293, each 213 wide. PreviewCentre's step of 0.32 follows the same
        // spacing.
        const int k = index - FirstPreviewScissor;
        const int c = w / 7 + w / 19;
        const int g = w / 7 + w / 60;
        return {c + k * g, h / 28, w / 9, h / 8};
    }
    // The screen and editor views get the whole client area. This also keeps the table lookups
    // below within their four entries.
    if (index < 0 || index > 3)
        return {0, 0, w, h};
    switch (mode)
    {
    case 1:
    {
        const ScissorRect table[4] = {{0, 0, w, h}, {w / 2, h / 2, w / 2, h / 2}, {0, 0, w / 2, h / 2},
                                      {w / 2, 0, w / 2, h / 2}};
        return table[index];
    }
    case 2:
    {
        // With y counted from the bottom, h / 2 is the upper half, matching view 0's centre of
        // +0.5. Entries past the mode's view count are filled too, so indices 0 to 3 all give a
        // rectangle.
        const ScissorRect table[4] = {{0, h / 2, w, h / 2}, {0, 0, w, h / 2}, {0, 0, w / 2, h / 2},
                                      {w / 2, 0, w / 2, h / 2}};
        return table[index];
    }
    case 3:
    {
        const ScissorRect table[4] = {{0, h / 2, w / 2, h / 2}, {w / 2, h / 2, w / 2, h / 2},
                                      {w / 4, 0, w / 2, h / 2}, {w / 2, 0, w / 2, h / 2}};
        return table[index];
    }
    default:
    {
        const ScissorRect table[4] = {{0, h / 2, w / 2, h / 2}, {w / 2, h / 2, w / 2, h / 2},
                                      {0, 0, w / 2, h / 2}, {w / 2, 0, w / 2, h / 2}};
        return table[index];
    }
    }
}

void SplitScreenViews::ApplyScissor(int index) const
{
    int w = 0;
    int h = 0;
    // The size is fetched on every call, so the rectangle follows a resized window.
    GraphicsSystem::GetClientSize(w, h);
    GraphicsSystem::SetScissor(ScissorFor(index, mode, w, h));
}

void SplitScreenViews::BuildProjection(const Matrix3& m, const Vector2& p, const Vector2& s, const Vector2& c,
                                       float out[16])
{
    // The matrix is indexed by row then column while out runs down columns, hence the swapped
    // indices. Both parts of the size must be non-zero.
    out[0] = m.m[0][0] / s.x;
    out[1] = m.m[1][0] / s.y;
    out[2] = 0.0f;
    out[3] = 0.0f;
    out[4] = m.m[0][1] / s.x;
    out[5] = m.m[1][1] / s.y;
    out[6] = 0.0f;
    out[7] = 0.0f;
    out[8] = 0.0f;
    out[9] = 0.0f;
    out[10] = 1.0f;
    out[11] = 0.0f;
    // Position and centre touch only the translation. With a translation of 480, position 0, size
    // 960 and centre 0 this is 0.5, halfway from the middle to the right edge.
    out[12] = (m.m[0][2] - p.x) / s.x + c.x;
    out[13] = (m.m[1][2] - p.y) / s.y + c.y;
    out[14] = 0.0f;
    out[15] = 1.0f;
}
