#version 440
// The intro: the production's emblem as strokes of light in a dark, faintly foggy
// space, opening from black while the camera rises until the emblem sinks away.
in vec2 fragCoord;          // 0..1 across the window
out vec4 fragColor;         // the picture, alpha 1
uniform float iGlobalTime;  // seconds since the scene began (0..7)

#define PI 3.141592
#define MAT_CORRIDOR 3.0
#define MAX_DISTANCE 200.0
#define MARCH_PASSES 1

#include "common.glsl"
#include "patterns.glsl"
#include "march.glsl"

// The only solid is the inside of a box far beyond the march's reach.
vec2 map(vec3 p) { return vec2(-sdBox(p, vec3(1000.0)), MAT_CORRIDOR); }

// Stroke kinds of the emblem, all in the plane z = 0 and of zero thickness.
float ring(vec3 p, vec2 centre, float radius) {
    vec3 q = p - vec3(centre, 0.0);
    return length(vec2(length(q.xy) - radius, q.z));
}

float ellipseRing(vec3 p, vec2 centre, float radius) {
    vec3 q = p - vec3(centre, 0.0);
    q.y *= 0.7;
    return length(vec2(length(q.xy) - radius, q.z));
}

float lowerHalfRing(vec3 p, vec2 centre, float radius) {
    float d = ring(p, centre, radius);
    float localY = p.y - centre.y;
    return localY > 0.0 ? max(d, localY) : d;
}

float segmentY(vec3 p, vec2 centre, float halfLength) {
    return sdCappedCylinder(p - vec3(centre, 0.0), vec2(0.0, halfLength));
}

float segmentX(vec3 p, vec2 centre, float halfLength) {
    return sdCappedCylinder((p - vec3(centre, 0.0)).yxz, vec2(0.0, halfLength));
}

// The emblem: a circle split by a horizon bar with posts at its ends, an upright
// eye on the horizon, a cup below it and a needle rising to the rim above it.
float emblem(vec3 p) {
    const vec2 c = vec2(-0.6, -0.11);
    float d = ring(p, c, 0.44);
    d = min(d, segmentX(p, c, 0.6));
    d = min(d, segmentY(p, vec2(-1.2, c.y), 0.12));
    d = min(d, segmentY(p, vec2(0.0, c.y), 0.12));
    d = min(d, ellipseRing(p, c, 0.1));
    d = min(d, lowerHalfRing(p, c, 0.28));
    d = min(d, segmentY(p, vec2(c.x, c.y + 0.32), 0.12));
    return d;
}

// White light of strength 1; cells far enough down the z axis turn green, fading in
// between t = 1 and t = 3.
vec4 lightA(vec3 p) {
    float dis = emblem(p);
    vec3 colour = vec3(1.0);
    float strength = 1.0;
    int q = int((p.z + 2.5) / 5.0);
    if (4.0 * iGlobalTime + 5.0 * float(q) > 60.0) {
        colour = vec3(0.0, 1.0, 0.2);
        strength = smoothstep(1.0, 3.0, iGlobalTime);
    }
    return vec4(colour * strength / (dis * dis * dis), dis);
}

vec4 evaluateLight(vec3 p) { return lightA(p); }

// A dense fog bank 70 - 4t to 80 - 4t units along z.
float fogDensity(vec3 p) {
    return mix(0.001, 0.5, smoothstep(70.0, 80.0, 4.0 * iGlobalTime + p.z));
}

int iterationLimit(int pass) { return 300; }

// The brick wall colour; close to a stroke the light value saturates it to white.
vec3 materialColor(float m, vec3 p) {
    if (m == MAT_CORRIDOR) {
        float pattern = BrickPattern(vec2(p.z, p.y) * 2.1);
        float n = noiseOctave(vec2(p.z, p.y) * 5.0, 10, 0.7);
        vec3 brick = vec3(1.0, 0.6, 0.35) * (0.1 + 0.9 * n);
        return mix(brick, vec3(1.0), pattern);
    }
    return vec3(1.0, 0.0, 1.0);
}

vec3 addLightning(vec3 colour, vec3 pos, vec3 n, vec3 eye, float m) {
    vec3 diffuse = vec3(0.0);
    float specularSum = 0.0;
    vec3 lightPos = vec3(0.0, 0.8, 5.0 * round(pos.z / 5.0));
    addLight(pos, n, eye, lightPos, lightA(pos).rgb, 1.0, 100.0, 1.0, diffuse,
             specularSum);
    return colour * (0.0 + diffuse) + specularSum;
}

bool startReflection(vec3 p, float m, inout vec3 ro, inout vec3 rd, inout float ref) {
    return false;
}

void main() {
    float t = iGlobalTime;
    vec2 uv = 2.0 * fragCoord - 1.0;
    uv.x *= 16.0 / 9.0;
    // The camera rises from height 0 (until t = 2), looking straight along +z.
    vec3 eye = vec3(-0.5, 10.0 * smoothstep(2.0, 14.0, t), -3.0);
    vec3 target = eye + vec3(0.0, 0.0, 1.0);
    vec3 colour = toneMap(raymarch(eye, cameraRay(eye, target, uv), eye));
    fragColor = vec4(fade(colour, t, 0.0, uv), 1.0);
}
