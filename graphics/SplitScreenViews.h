#pragma once
#include "engine/Matrix3.h"
#include "engine/Vector2.h"

#include <cstddef>

class Background;

// One view: a rectangle of world pixels mapped into a part of the window.
struct CameraView
{
    Vector2 position{0.0f, 0.0f}; // world pixels at the centre of the view
    Vector2 size{960.0f, 540.0f}; // half extents in pixels
    Vector2 baseSize{960.0f, 540.0f}; // size at scale 1; UI drawing uses it
    Vector2 zoomRate{0.00016f, 0.00009f}; // not read by drawing
    Vector2 centre{0.0f, 0.0f}; // view centre in device coordinates
};

// A GL scissor rectangle, y from the bottom of the window.
struct ScissorRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScissorRect&) const = default;
};

// The seven views: 0-3 the player views driven by cameras 0-3, 4 the screen
// view, 5 the editor view, 6 a spare; the editor-viewport flag, the screen
// background and the split-screen mode (the number of player views drawn).
class SplitScreenViews
{
public:
    enum
    {
        ViewCount = 7,
        ScreenView = 4,
        EditorView = 5,
        EditorPanelScissor = 6,
        FirstPreviewScissor = 7,
    };

    SplitScreenViews();

    // Stores the mode and lays out views 0-3 for it (centres and sizes), all
    // back at position (0, 0).
    void SetSplitScreen(int newMode);
    // Sets the GL scissor rectangle of the index for the window's client size.
    void ApplyScissor(int index) const;
    // The rectangle of ApplyScissor for a client area of width x height.
    static ScissorRect ScissorFor(int index, int mode, int width, int height);

    // The "projection" uniform (column-major 4 x 4) that takes the unit quad
    // through the matrix into a view: device = (pixel - position) / size + centre.
    static void BuildProjection(const Matrix3& matrix, const Vector2& position, const Vector2& size,
                                const Vector2& centre, float out[16]);

    // Calls draw(position, size, centre) for each view a world entry shows
    // in, with that view's scissor applied: in the editor the editor view and
    // a preview of each active player camera (at most four), otherwise the
    // player views of the mode.
    template <typename Draw>
    void ForEachWorldView(std::size_t activeCameras, Draw&& draw) const
    {
        if (editorViewport)
        {
            const CameraView& editor = views[EditorView];
            ApplyScissor(EditorPanelScissor);
            draw(editor.position, editor.size, editor.centre);
            for (std::size_t i = 0; i < activeCameras && i < 4; ++i)
            {
                ApplyScissor(FirstPreviewScissor + static_cast<int>(i));
                draw(views[i].position, views[i].size * PreviewScale(activeCameras), PreviewCentre(i));
            }
            return;
        }
        const int n = mode < 1 ? 1 : (mode > 4 ? 4 : mode);
        for (int i = 0; i < n; ++i)
        {
            ApplyScissor(i);
            draw(views[i].position, views[i].size, views[i].centre);
        }
    }

    // The editor's previews of the player views: each view's size is scaled
    // so the whole view fits its small rectangle along the bottom of the panel.
    static float PreviewScale(std::size_t activeCameras) { return activeCameras > 2 ? 4.0f : 8.0f; }
    static Vector2 PreviewCentre(std::size_t index) { return {0.32f * static_cast<float>(index) - 0.5f, -0.8f}; }

    CameraView views[ViewCount];
    bool editorViewport = false;
    Background* background = nullptr; // owned by the graphics system
    int mode = 1;
};
