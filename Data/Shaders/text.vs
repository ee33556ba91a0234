#version 330 core
// One glyph quad: xy in window pixels (origin bottom left, y up), zw the
// texture coordinate of the glyph bitmap.
layout(location = 0) in vec4 vertex;

uniform mat4 projection;

out vec2 glyphCoord;

void main()
{
    gl_Position = projection * vec4(vertex.xy, 0.0, 1.0);
    glyphCoord = vertex.zw;
}
