#version 330 core
// The glyph bitmap is coverage in the red channel: it becomes the alpha of
// the text colour. The bitmap sits at the corner of its layer; the
// coordinate in texels is the one a texture of the bitmap's own size would
// be sampled at, and the layer's power-of-two size scales it exactly.
in vec2 glyphCoord;
flat in vec3 glyphBitmap;

uniform sampler2DArray glyph;
uniform float inverseLayerSize;
uniform vec4 textColor;

out vec4 fragColour;

void main()
{
    vec2 texel = glyphCoord * glyphBitmap.xy;
    float coverage = texture(glyph, vec3(texel * inverseLayerSize, glyphBitmap.z)).r;
    fragColour = textColor * vec4(1.0, 1.0, 1.0, coverage);
}
