#version 330 core
// One glyph quad corner: xy in window pixels (origin bottom left, y up), zw
// its texture coordinate in the face's glyph texture.
layout(location = 0) in vec4 vertex;

uniform mat4 projection;

out vec2 glyphCoord;

void main()
{
    gl_Position = projection * vec4(vertex.xy, 0.0, 1.0);
    glyphCoord = vertex.zw;
}
