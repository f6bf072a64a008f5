#version 430
// Placeholder stage until the scene lands: a dark grey picture.
in vec2 fragCoord;
out vec4 fragColor;

void main() { fragColor = vec4(0.1, 0.1, 0.1, 1.0); }
