#version 330 core
// The sprite quad: position, an unused colour (the tint is a uniform) and a
// texture coordinate, at locations 0, 1 and 2.
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 texCoord;

// Takes a quad vertex straight to device coordinates for one view.
uniform mat4 projection;
// Frame size of the sheet (1 / columns, 1 / rows) and the shown frame's offset.
uniform vec2 UV;
uniform vec2 vertexSwitch;

out vec2 frameCoord;

void main()
{
    gl_Position = projection * vec4(position, 1.0);
    frameCoord = texCoord * UV + vertexSwitch;
}
