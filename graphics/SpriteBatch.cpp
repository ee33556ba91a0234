#include "graphics/SpriteBatch.h"

#include "graphics/GraphicsSystem.h"
#include "graphics/Shader.h"
#include "graphics/TextureManager.h"
#include "platform/FileSystem.h"
#include "platform/GLContext.h"

#include <GL/glew.h>

#include <algorithm>

namespace
{
// The unit quad of SpriteQuad: corner (x, y) and texture coordinate (u, v),
// drawn as the triangles (0, 1, 2) and (1, 2, 3).
struct Corner
{
    float x, y, u, v;
};
const Corner corners[4] = {{-0.5f, -0.5f, 0.0f, 1.0f},
                           {0.5f, -0.5f, 1.0f, 1.0f},
                           {-0.5f, 0.5f, 0.0f, 0.0f},
                           {0.5f, 0.5f, 1.0f, 0.0f}};
const std::uint32_t quadIndices[6] = {0, 1, 2, 1, 2, 3};

// Room for a few thousand quads before the first growth.
constexpr std::size_t initialQuads = 4096;

bool Overlap(const ScissorRect& a, const ScissorRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}

// Source alpha over one minus source alpha, added, for colour and alpha: the
// blend an opaque fragment leaves as it is.
bool SpriteBatch::UsualBlend()
{
    GLint values[6] = {};
    glGetIntegerv(GL_BLEND_SRC_RGB, &values[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &values[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &values[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &values[3]);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &values[4]);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &values[5]);
    return values[0] == GL_SRC_ALPHA && values[1] == GL_ONE_MINUS_SRC_ALPHA && values[2] == GL_SRC_ALPHA &&
           values[3] == GL_ONE_MINUS_SRC_ALPHA && values[4] == GL_FUNC_ADD && values[5] == GL_FUNC_ADD;
}

SpriteBatch::SpriteBatch() = default;

SpriteBatch::~SpriteBatch() { Destroy(); }

void SpriteBatch::Create()
{
    if (vertexArray != 0 || !GLContext::Exists())
        return;
    shader = std::make_unique<Shader>(DataFolder + "Shaders/batchVertexShader.vs",
                                      DataFolder + "Shaders/batchFragmentShader.fs");
    shader->DeleteShaderObjects();
    texLocation = shader->Location("tex");

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    vertices.Create(GL_ARRAY_BUFFER, initialQuads * 4 * sizeof(Vertex));
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    EnsureIndices(initialQuads);
    const GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(2);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SpriteBatch::Destroy()
{
    gathering = false;
    laneCount = 0;
    if (vertexArray == 0)
        return;
    if (GLContext::Exists())
    {
        glDeleteBuffers(1, &indexBuffer);
        glDeleteVertexArrays(1, &vertexArray);
        if (shader)
            shader->DeleteProgram();
    }
    vertices.Destroy();
    shader.reset();
    vertexArray = 0;
    indexBuffer = 0;
    indexQuads = 0;
}

void SpriteBatch::EnsureIndices(std::size_t quads)
{
    if (quads <= indexQuads)
        return;
    std::size_t grown = indexQuads == 0 ? initialQuads : indexQuads;
    while (grown < quads)
        grown *= 2;
    indexScratch.resize(grown * 6);
    for (std::size_t q = 0; q < grown; ++q)
        for (std::size_t k = 0; k < 6; ++k)
            indexScratch[q * 6 + k] = static_cast<std::uint32_t>(q * 4) + quadIndices[k];
    // Bound through the vertex array, which keeps the element buffer binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch.size() * sizeof(std::uint32_t)),
                 indexScratch.data(), GL_STATIC_DRAW);
    indexScratch.clear();
    indexScratch.shrink_to_fit();
    indexQuads = grown;
}

void SpriteBatch::Begin()
{
    laneCount = 0;
    gathering = vertexArray != 0;
    if (gathering)
        glGetIntegerv(GL_VIEWPORT, viewport);
}

void SpriteBatch::End()
{
    Flush();
    gathering = false;
}

SpriteBatch::Lane& SpriteBatch::LaneFor(const ScissorRect& scissor)
{
    for (std::size_t i = 0; i < laneCount; ++i)
        if (lanes[i].rect == scissor)
            return lanes[i];
    for (std::size_t i = 0; i < laneCount; ++i)
        if (Overlap(lanes[i].rect, scissor))
        {
            // What is pending must land first where the new rectangle reaches.
            Flush();
            break;
        }
    if (laneCount == lanes.size())
        lanes.emplace_back();
    Lane& lane = lanes[laneCount++];
    lane.rect = scissor;
    lane.vertices.clear();
    lane.runs.clear();
    return lane;
}

void SpriteBatch::AddQuad(const float p[16], const float colour[4], const Vector2& uvScale, const Vector2& uvOffset,
                          const Texture* picture, const ScissorRect& scissor)
{
    // An empty rectangle lets nothing through: the quad would change no pixel.
    if (scissor.width <= 0 || scissor.height <= 0)
        return;
    Vertex quadVertices[4];
    Vertex* out = quadVertices;
    for (const Corner& c : corners)
    {
        // projection * (x, y, 0, 1), column by column as the shader sums it.
        Vertex v;
        v.x = p[0] * c.x + p[4] * c.y;
        v.x = v.x + p[8] * 0.0f;
        v.x = v.x + p[12];
        v.y = p[1] * c.x + p[5] * c.y;
        v.y = v.y + p[9] * 0.0f;
        v.y = v.y + p[13];
        // texCoord * UV + vertexSwitch
        v.u = c.u * uvScale.x + uvOffset.x;
        v.v = c.v * uvScale.y + uvOffset.y;
        v.r = colour[0];
        v.g = colour[1];
        v.b = colour[2];
        v.a = colour[3];
        *out++ = v;
    }
    // A quad wholly outside the rectangle would be thrown away by the
    // rasteriser after its corners were shaded and set up; in split-screen
    // every view walks every sprite, so most land in another view's
    // rectangle. It still counts as a quad handed over.
    if (OutsideScissor(quadVertices, scissor))
    {
        ++GraphicsSystem::drawCalls;
        return;
    }
    const unsigned texture = picture != nullptr ? picture->name : 0;
    const unsigned sampler = picture != nullptr ? picture->sampler : 0;
    const bool opaqueTexture = picture != nullptr && picture->opaque;
    Lane& lane = LaneFor(scissor);
    const std::uint32_t quad = static_cast<std::uint32_t>(lane.vertices.size() / 4);
    if (lane.runs.empty() || lane.runs.back().texture != texture || lane.runs.back().sampler != sampler)
        lane.runs.push_back({texture, sampler, quad, 0, true});
    Run& run = lane.runs.back();
    ++run.count;
    // Alpha above 1 is clamped to 1 before blending; a NaN is not opaque.
    run.opaque = run.opaque && opaqueTexture && texture != 0 && colour[3] >= 1.0f;
    lane.vertices.insert(lane.vertices.end(), quadVertices, quadVertices + 4);
}

bool SpriteBatch::OutsideScissor(const Vertex (&quad)[4], const ScissorRect& scissor) const
{
    float left = quad[0].x;
    float right = quad[0].x;
    float bottom = quad[0].y;
    float top = quad[0].y;
    for (const Vertex& v : quad)
    {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        bottom = std::min(bottom, v.y);
        top = std::max(top, v.y);
    }
    // Device coordinates to window pixels through the viewport, with a pixel
    // to spare on each side so that rounding never drops a quad that would
    // have touched a pixel. A NaN compares false and keeps the quad.
    const float halfWidth = 0.5f * static_cast<float>(viewport[2]);
    const float halfHeight = 0.5f * static_cast<float>(viewport[3]);
    const float x0 = static_cast<float>(viewport[0]) + (left + 1.0f) * halfWidth;
    const float x1 = static_cast<float>(viewport[0]) + (right + 1.0f) * halfWidth;
    const float y0 = static_cast<float>(viewport[1]) + (bottom + 1.0f) * halfHeight;
    const float y1 = static_cast<float>(viewport[1]) + (top + 1.0f) * halfHeight;
    return x1 < static_cast<float>(scissor.x) - 1.0f ||
           x0 > static_cast<float>(scissor.x) + static_cast<float>(scissor.width) + 1.0f ||
           y1 < static_cast<float>(scissor.y) - 1.0f ||
           y0 > static_cast<float>(scissor.y) + static_cast<float>(scissor.height) + 1.0f;
}

void SpriteBatch::Flush()
{
    if (laneCount == 0)
        return;
    shader->Use();
    glUniform1i(texLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    const bool blending = glIsEnabled(GL_BLEND) == GL_TRUE;
    const bool mayOmitBlending = blending && UsualBlend();
    bool blendingNow = blending;
    glBindVertexArray(vertexArray);
    for (std::size_t i = 0; i < laneCount; ++i)
    {
        Lane& lane = lanes[i];
        const std::size_t quads = lane.vertices.size() / 4;
        if (quads == 0)
            continue;
        EnsureIndices(quads);
        const std::size_t offset =
            vertices.Write(lane.vertices.data(), lane.vertices.size() * sizeof(Vertex), sizeof(Vertex));
        const GLint baseVertex = static_cast<GLint>(offset / sizeof(Vertex));
        glScissor(lane.rect.x, lane.rect.y, lane.rect.width, lane.rect.height);
        for (const Run& run : lane.runs)
        {
            const bool blend = !(mayOmitBlending && run.opaque);
            if (blend != blendingNow)
            {
                if (blend)
                    glEnable(GL_BLEND);
                else
                    glDisable(GL_BLEND);
                blendingNow = blend;
            }
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glBindSampler(0, run.sampler);
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_INT,
                                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(run.first) * 6 *
                                                             sizeof(std::uint32_t)),
                                     baseVertex);
            GraphicsSystem::drawCalls += run.count;
            ++GraphicsSystem::glDrawCalls;
        }
        lane.vertices.clear();
        lane.runs.clear();
    }
    laneCount = 0;
    // What draws next binds its own texture; none samples through a sprite's.
    glBindSampler(0, 0);
    if (blendingNow != blending)
        glEnable(GL_BLEND);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const ScissorRect& scissor = GraphicsSystem::CurrentScissor();
    glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        if (Shader* main = graphics->MainShader())
            main->Use();
}
