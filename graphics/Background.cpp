#include "graphics/Background.h"

#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"

#include <GL/glew.h>

Background::Background() : screenMatrix(Matrix3::Scale({1920.0f, 1080.0f})) {}

Background::~Background() = default;

void Background::Draw()
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    const Shader* shader = graphics != nullptr ? graphics->MainShader() : nullptr;
    if (shader == nullptr)
        return;
    if (playing)
        AdvanceUIAnimation(Time::scaledFrameTime, false);
    SetSpriteUniforms();

    // First the whole window: the quad scaled by 2 fills device space.
    GraphicsSystem::ScissorWholeWindow();
    const float fill[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(shader->MainUniforms().projection, 1, GL_FALSE, fill);
    quad.Draw();

    matrix = screenMatrix;
    SplitScreenViews& views = graphics->views;
    int n = splitScreen ? views.mode : 1;
    if (n > 4)
        n = 4;
    const Vector2 origin(0.0f, 0.0f);
    for (int i = 0; i < n; ++i)
    {
        if (splitScreen && !views.editorViewport)
        {
            views.ApplyScissor(i);
            DrawMapped(origin, views.views[i].baseSize, views.views[i].centre);
        }
        else
        {
            GraphicsSystem::ScissorWholeWindow();
            DrawMapped(origin, {960.0f, 540.0f}, origin);
        }
    }
}
