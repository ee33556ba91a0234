#version 330 core
// One glyph quad corner: xy in window pixels (origin bottom left, y up), zw
// the texture coordinate over the glyph's bitmap (0 to 1 across it), and the
// bitmap's width, rows and slot in the face's glyph texture.
layout(location = 0) in vec4 vertex;
layout(location = 1) in vec3 bitmap;

uniform mat4 projection;

out vec2 glyphCoord;
flat out vec3 glyphBitmap;

void main()
{
    gl_Position = projection * vec4(vertex.xy, 0.0, 1.0);
    glyphCoord = vertex.zw;
    glyphBitmap = bitmap;
}
