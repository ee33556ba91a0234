#version 330 core
// Sprite quads gathered into one buffer: each corner already in device
// coordinates, its texture coordinate already through the sheet's frame, and
// the tint of its quad.
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;
layout(location = 2) in vec4 tint;

out vec2 frameCoord;
// The same tint on every corner of a quad: not interpolated.
flat out vec4 colour;

void main()
{
    gl_Position = vec4(position, 0.0, 1.0);
    frameCoord = texCoord;
    colour = tint;
}
