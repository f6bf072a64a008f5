#version 430
// Finish of the corridor: a steady colour fringe and deep scanlines.
in vec2 fragCoord;             // 0..1 across the window
out vec4 fragColor;            // the finished picture, alpha of the input
uniform sampler2D inTexture0;  // the anti-aliased corridor picture
uniform float iGlobalTime;     // fed every frame; the corridor's finish does not change with it

#include "post.glsl"

void main() {
    vec4 colour = colourFringe(inTexture0, fragCoord, 1.0);
    fragColor = vec4(scanlines(colour.rgb, fragCoord, 0.7, 0.3), colour.a);
}
