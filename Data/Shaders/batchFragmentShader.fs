#version 330 core
in vec2 frameCoord;
flat in vec4 colour;

uniform sampler2D tex;

out vec4 fragColour;

void main()
{
    fragColour = texture(tex, frameCoord) * colour;
}
