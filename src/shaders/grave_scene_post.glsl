#version 430
// Finish of the graveyard: a colour fringe that pulses with the lowest note of
// channel 11, and light scanlines.
in vec2 fragCoord;               // 0..1 across the window
out vec4 fragColor;              // the finished picture, alpha of the input
uniform sampler2D inTexture0;    // the anti-aliased graveyard picture
uniform float iGlobalTime;       // seconds since the scene began
uniform float CHANNEL_11_SINCE;  // seconds since the latest event of channel 11's slot 0
uniform float CHANNEL_4_TO;      // fed every frame (seconds to channel 4's next event); unused
uniform float CHANNEL_4_TOTAL;   // fed every frame (channel 4 events so far); unused

#include "post.glsl"

// 1 for a second after each event, falling to 0 during the next; held off in two
// quiet stretches of the scene.
float pulse(float t) {
    if ((t > 28.1 && t < 30.8) || (t > 36.6 && t < 37.1)) return 0.0;
    return clamp(2.0 - CHANNEL_11_SINCE, 0.0, 1.0);
}

void main() {
    float t = iGlobalTime;
    float red = pulse(t);
    // Up to 3, trembling at 100 radians per second.
    float a = 2.0 * red + red * sin(100.0 * t);
    vec4 colour = colourFringe(inTexture0, fragCoord, a);
    fragColor = vec4(scanlines(colour.rgb, fragCoord, 0.9, 0.1), colour.a);
}
