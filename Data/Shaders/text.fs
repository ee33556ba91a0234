#version 330 core
// The glyph bitmap is coverage: it becomes the alpha of the text colour.
// Slot n is channel n % 4 of layer n / 4 (the channels filter apart, so the
// chosen one reads as a texture of that glyph alone). The bitmap sits at the
// corner of its square; the coordinate in texels is the one a texture of
// the bitmap's own size would be sampled at, and the layer's power-of-two
// size scales it exactly.
in vec2 glyphCoord;
flat in vec3 glyphBitmap;

uniform sampler2DArray glyph;
uniform float inverseLayerSize;
uniform vec4 textColor;

out vec4 fragColour;

void main()
{
    vec2 texel = glyphCoord * glyphBitmap.xy;
    float layer = floor(glyphBitmap.z * 0.25);
    // One channel weighs 1 and the others 0, so the dot product is that
    // channel's value exactly.
    vec4 channel = vec4(equal(vec4(glyphBitmap.z - 4.0 * layer), vec4(0.0, 1.0, 2.0, 3.0)));
    float coverage = dot(texture(glyph, vec3(texel * inverseLayerSize, layer)), channel);
    fragColour = textColor * vec4(1.0, 1.0, 1.0, coverage);
}
