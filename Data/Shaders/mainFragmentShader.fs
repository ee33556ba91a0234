#version 330 core
in vec2 frameCoord;

uniform sampler2D tex;
// RGBA tint, multiplied into the texel.
uniform vec4 colorSwitch;

out vec4 fragColour;

void main()
{
    fragColour = texture(tex, frameCoord) * colorSwitch;
}
