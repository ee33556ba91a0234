#version 330 core
// The glyph texture is white with the bitmap's coverage as alpha, so the
// texel times the text colour is the colour with the coverage as its alpha.
in vec2 glyphCoord;

uniform sampler2D glyph;
uniform vec4 textColor;

out vec4 fragColour;

void main()
{
    fragColour = textColor * texture(glyph, glyphCoord);
}
