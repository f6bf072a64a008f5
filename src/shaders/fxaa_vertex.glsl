#version 430
// Pixel vertex stage: fragCoord runs in pixels across the target.
layout(location = 0) in vec3 position;  // full-screen quad corner in clip space
uniform float resolutionWidth;          // target width in pixels
uniform float resolutionHeight;         // target height in pixels
out vec2 fragCoord;                     // pixels across the target

void main() {
    fragCoord = vec2((position.x + 1.0) / 2.0, (position.y + 1.0) / 2.0) *
                vec2(resolutionWidth, resolutionHeight);
    gl_Position = vec4(position, 1.0);
}
