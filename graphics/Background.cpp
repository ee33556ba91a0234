#include "graphics/Background.h"

#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteBatch.h"
#include "graphics/TextureManager.h"

#include <GL/glew.h>

#include <algorithm>

Background::Background() : screenMatrix(Matrix3::Scale({1920.0f, 1080.0f})) {}

Background::~Background() = default;

bool Background::FillsWithOneColour() const
{
    // Alpha 1 (or more, clamped) over anything leaves the source colour under
    // the usual blend or none; a NaN alpha is not opaque.
    if (texture == nullptr || !texture->uniform || texture->texel[3] != 255 || !(colour[3] >= 1.0f))
        return false;
    return glIsEnabled(GL_BLEND) == GL_FALSE || SpriteBatch::UsualBlend();
}

void Background::Draw()
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    const Shader* shader = graphics != nullptr ? graphics->MainShader() : nullptr;
    if (shader == nullptr)
        return;
    if (playing)
        AdvanceUIAnimation(Time::scaledFrameTime, false);
    SetSpriteUniforms();

    // A plain picture that covers what is under it shows one colour wherever
    // it is drawn: the window and every view are that colour, which a clear
    // gives without shading a fragment (two full-window passes otherwise).
    if (clearWhenPlain && FillsWithOneColour())
    {
        GraphicsSystem::ScissorWholeWindow();
        glClearColor(static_cast<float>(texture->texel[0]) / 255.0f * colour[0],
                     static_cast<float>(texture->texel[1]) / 255.0f * colour[1],
                     static_cast<float>(texture->texel[2]) / 255.0f * colour[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // The scissor is left as the passes would have left it.
        if (splitScreen && !graphics->views.editorViewport && graphics->views.mode > 0)
            graphics->views.ApplyScissor(std::min(graphics->views.mode, 4) - 1);
        return;
    }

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
