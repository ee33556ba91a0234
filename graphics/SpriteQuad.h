#pragma once

// The unit quad every sprite-like component owns: a vertex array, a vertex
// buffer of 4 vertices (position, colour, texture coordinate; 36-byte stride)
// and an index buffer of the two triangles (0, 1, 2) and (1, 2, 3). The
// quad spans -0.5 .. 0.5 with v = 1 at the bottom, so the first image row is
// shown at the top.
struct SpriteQuad
{
    // Creates the GL objects once; a second call keeps the existing ones.
    void Create();
    // Deletes the GL objects (no-op when none exist).
    void Destroy();
    // Draws the 6 indices; the program, uniforms and texture are set by the caller.
    void Draw() const;

    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
};
