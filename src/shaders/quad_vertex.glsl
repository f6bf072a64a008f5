#version 430
// Plain vertex stage: fragCoord runs from 0 to 1 across the target.
layout(location = 0) in vec3 position;  // full-screen quad corner in clip space
out vec2 fragCoord;                     // 0..1 across the target

void main() {
    fragCoord = vec2((position.x + 1.0) / 2.0, (position.y + 1.0) / 2.0);
    gl_Position = vec4(position, 1.0);
}
