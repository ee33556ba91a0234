/*
 * Holds the unit square, centred on the origin, that sprites are drawn with, as one vertex array
 * and two buffers per object. A nonzero vertexArray marks the quad as created: Create does nothing
 * then, while Draw and Destroy do nothing without it.
 */
#include "graphics/SpriteQuad.h"

#include "graphics/GraphicsSystem.h"
#include "platform/GLContext.h"

#include <GL/glew.h>

namespace
{
// position (x, y, z), colour (r, g, b, a; always zero, the tint is a
// uniform), texture coordinate (u, v)
const float quadVertices[4 * 9] = {
    -0.5f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f,
    0.5f,  -0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
    -0.5f, 0.5f,  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
    0.5f,  0.5f,  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
};
// The triangles share the edge 1-2 but wind in opposite directions, so face culling would drop one
// half.
const GLuint quadIndices[6] = {0, 1, 2, 1, 2, 3};
}

void SpriteQuad::Create()
{
    if (vertexArray != 0 || !GLContext::Exists())
        return;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quadVertices), quadVertices, GL_STATIC_DRAW);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quadIndices), quadIndices, GL_STATIC_DRAW);
    const GLsizei stride = 9 * sizeof(float);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
    glEnableVertexAttribArray(2);
    // The vertex array is released first because it records the element buffer binding; clearing
    // that binding earlier would leave it without indices.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void SpriteQuad::Destroy()
{
    if (vertexArray == 0)
        return;
    // Without a context no GL call is possible, so only the handles are cleared, which lets Create
    // run again.
    if (GLContext::Exists())
    {
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        glDeleteVertexArrays(1, &vertexArray);
    }
    vertexArray = 0;
    vertexBuffer = 0;
    indexBuffer = 0;
}

void SpriteQuad::Draw() const
{
    if (vertexArray == 0)
        return;
    glBindVertexArray(vertexArray);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++GraphicsSystem::drawCalls;
    ++GraphicsSystem::glDrawCalls;
}
