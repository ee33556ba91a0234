#version 330 core
// The glyph bitmap is coverage in the red channel: it becomes the alpha of
// the text colour.
in vec2 glyphCoord;

uniform sampler2D glyph;
uniform vec4 textColor;

out vec4 fragColour;

void main()
{
    fragColour = textColor * vec4(1.0, 1.0, 1.0, texture(glyph, glyphCoord).r);
}
