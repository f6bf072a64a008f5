#version 430
// The graveyard: rows of white crosses on bumpy ground, an aisle lined with lamp
// posts, and camera moves and lights that follow the music (channel 11 tilts the
// flying camera up, channel 4 flashes two orange beams).
in vec2 fragCoord;                 // 0..1 across the render target
out vec4 fragColor;                // the picture, alpha 1
uniform float iGlobalTime;         // seconds since the scene began (0..62.5)
uniform float CHANNEL_11_SINCE;    // seconds since the latest event of channel 11's slot 0
uniform float CHANNEL_11_TOTAL;    // events on channel 11 so far, all slots
uniform float CHANNEL_4_SINCE[2];  // seconds since the latest event of channel 4's slots 0, 1

#define PART_FLY 22.5
#define PART_WALK (PART_FLY + 15.0)
#define PART_DRUM (PART_WALK + 15.0)
#define LIGHT_WIDTH 1.5
#define LIGHT_SPACING 3.0
#define LIGHT_HEIGHT 1.8
#define MAT_GRAVE 1.0
#define MAT_GROUND 2.0
#define MAT_POLE 4.0
#define MAX_DISTANCE 100.0
#define MARCH_PASSES 1

#include "common.glsl"
#include "march.glsl"

float smink(float a, float b, float k) {
    float h = clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return mix(b, a, h) - k * h * (1.0 - h);
}

// Smooth union of (distance, material) pairs: the material of whichever side the
// blended distance lies nearer to, b on a tie.
vec2 sunk(vec2 a, vec2 b, float k) {
    float d = smink(a.x, b.x, k);
    return vec2(d, abs(d - a.x) < abs(d - b.x) ? a.y : b.y);
}

float sdCylinder(vec3 p, float r) { return length(p.xz) - r; }

vec2 map(vec3 p) {
    // The ground's noise only matters near the surface.
    float ground = p.y;
    if (p.y < 0.5) ground = p.y - 0.08 * noiseOctave(p.xz * 10.0, 3, 0.7);
    vec2 res = un(vec2(99999999.0, 0.0), vec2(ground, MAT_GROUND));

    // Crosses on a 2-unit grid facing along z; the last term clears the row at z = 0
    // for the aisle, and the smooth union raises a mound at each foot.
    vec3 q = vec3(mod(p.x + 1.0, 2.0) - 1.0, p.y, mod(p.z + 1.0, 2.0) - 1.0);
    float upright = sdBox(q - vec3(0.0, 0.7, 0.0), vec3(0.1, 0.5, 0.02));
    float arm = sdBox(q - vec3(0.0, 0.85, 0.0), vec3(0.4, 0.1, 0.02));
    res = sunk(res, vec2(min(upright, arm) + max(0.0, 1.0 - abs(p.z)), MAT_GRAVE), 0.5);

    // Thin lamp posts on both sides of the aisle, flaring into the ground.
    vec3 pole = p;
    pole.z = abs(p.z) - LIGHT_WIDTH;
    pole.x = mod(p.x + LIGHT_SPACING / 2.0, LIGHT_SPACING) - LIGHT_SPACING / 2.0;
    res = sunk(res, vec2(sdCappedCylinder(pole, vec2(0.02, LIGHT_HEIGHT)), MAT_POLE), 0.5);
    return res;
}

// A light is (value, distance); the value is colour x strength / distance^3.
vec4 pointValue(vec3 colour, float strength, float dis) {
    return vec4(colour * strength / (dis * dis * dis), dis);
}

vec3 lightPolesModifyPos(vec3 p) {
    return vec3(mod(p.x + LIGHT_SPACING / 2.0, LIGHT_SPACING) - LIGHT_SPACING / 2.0,
                p.y - (LIGHT_HEIGHT + 0.1), abs(p.z) - LIGHT_WIDTH);
}

vec4 lightPoles(vec3 q) { return pointValue(vec3(1.0, 0.9, 0.6), 5.0, length(q)); }

vec3 lightDrumModifyPos(vec3 p, vec3 beam) { return p - beam; }

// Full strength at each event of the beam's slot, gone 0.5 s later.
vec4 lightDrum(vec3 q, float since) {
    return pointValue(vec3(1.0, 0.5, 0.1), 20.0 * max(0.0, 1.0 - 2.0 * since), sdCylinder(q, 0.0));
}

vec4 lightUnion(vec4 a, vec4 b) { return vec4(a.rgb + b.rgb, min(a.w, b.w)); }

vec3 shipPosition() {
    return vec3(5.0 * sin(iGlobalTime), 2.0, 10.0 + 5.0 * cos(iGlobalTime));
}

vec3 lightShipModifyPos(vec3 p) { return p - shipPosition(); }

vec4 lightShip(vec3 q) { return pointValue(vec3(1.0), 20.0, sdCylinder(q, 0.0)); }

const vec3 kLeftBeam = vec3(-3.0, 2.0, 8.5);
const vec3 kRightBeam = vec3(3.0, 2.0, 8.5);

vec4 leftDrum(vec3 p) { return lightDrum(lightDrumModifyPos(p, kLeftBeam), CHANNEL_4_SINCE[0]); }

vec4 rightDrum(vec3 p) {
    return lightDrum(lightDrumModifyPos(p, kRightBeam), CHANNEL_4_SINCE[1]);
}

vec4 evaluateLight(vec3 p) {
    float t = iGlobalTime;
    if (t < PART_WALK) return lightPoles(lightPolesModifyPos(p));
    if (t < PART_DRUM) return lightUnion(leftDrum(p), rightDrum(p));
    return lightShip(lightShipModifyPos(p));
}

float fogDensity(vec3 p) { return iGlobalTime < PART_WALK ? 0.005 : 0.5; }

// In the dense fog of the later phases a short march is enough.
int iterationLimit(int pass) { return iGlobalTime > PART_WALK ? 30 : 300; }

// Every surface is white; all colour comes from the lights and the fog.
vec3 materialColor(float m, vec3 p) {
    if (m == MAT_GRAVE || m == MAT_GROUND || m == MAT_POLE) return vec3(1.0);
    return vec3(1.0, 0.0, 1.0);
}

// 1 if nothing blocks the way from ro to maxt along rd, else 0; mint is not used.
float shadowFunction(vec3 ro, vec3 rd, float mint, float maxt) {
    float t = 0.1;
    while (t < maxt) {
        float d = map(ro + rd * t).x;
        if (d < 0.01) return 0.0;
        t += d;
    }
    return 1.0;
}

float shadowTowards(vec3 pos, vec3 lightPos) {
    vec3 dir = lightPos - pos;
    return shadowFunction(pos, normalize(dir), 0.1, length(dir));
}

vec3 addLightning(vec3 colour, vec3 pos, vec3 n, vec3 eye, float m) {
    float t = iGlobalTime;
    float specularFactor = m == MAT_GROUND ? 0.5 : 1.0;
    vec3 diffuse = vec3(0.0);
    float specularSum = 0.0;
    if (t < PART_WALK) {
        // The nearest lamp on the point's side; shadows only halve its light.
        vec3 lightPos = vec3(LIGHT_SPACING * round(pos.x / LIGHT_SPACING), LIGHT_HEIGHT + 0.1,
                             0.9 * LIGHT_WIDTH * sign(pos.z));
        float s = 0.5 + 0.5 * shadowTowards(pos, lightPos);
        addLight(pos, n, eye, lightPos, lightPoles(lightPolesModifyPos(pos)).rgb, s, 80.0,
                 specularFactor, diffuse, specularSum);
    } else if (t < PART_DRUM) {
        addLight(pos, n, eye, kLeftBeam, leftDrum(pos).rgb, shadowTowards(pos, kLeftBeam), 80.0,
                 specularFactor, diffuse, specularSum);
        addLight(pos, n, eye, kRightBeam, rightDrum(pos).rgb, shadowTowards(pos, kRightBeam),
                 80.0, specularFactor, diffuse, specularSum);
    } else {
        vec3 lightPos = shipPosition();
        addLight(pos, n, eye, lightPos, lightShip(lightShipModifyPos(pos)).rgb,
                 shadowTowards(pos, lightPos), 80.0, specularFactor, diffuse,
                 specularSum);
    }
    return colour * (0.0 + diffuse) + specularSum;
}

bool startReflection(vec3 p, float m, inout vec3 ro, inout vec3 rd, inout float ref) {
    return false;
}

void main() {
    float t = iGlobalTime;
    vec2 uv = 2.0 * fragCoord - 1.0;
    // The flight sees a wider view without lens distortion, later a barrel lens.
    float k1 = 0.001, k2 = 0.5, k3 = 0.1;
    if (t < PART_FLY) {
        uv *= 1.2;
        k1 = 0.0;
        k2 = 0.0;
        k3 = 0.0;
    }
    float r = length(uv);
    float r2 = r * r;
    uv *= 1.0 + k1 * r2 + k2 * r2 * r2 + k3 * r2 * r2 * r2;
    uv.x *= 16.0 / 9.0;

    vec3 eye;
    vec3 target;
    if (t < PART_FLY) {
        // Straight down until channel 11's first note, which tilts the view up over a
        // second; 3.1415 rather than pi keeps the right vector defined looking down.
        eye = vec3(0.0, 8.0, 1.2 * t - 19.0);
        float c = 0.0;
        if (CHANNEL_11_TOTAL == 1.0) c = min(1.0, CHANNEL_11_SINCE);
        else if (CHANNEL_11_TOTAL > 1.0) c = 1.0;
        float a = -3.1415 / 2.0 + 3.1415 * 0.5 * c;
        target = eye + vec3(0.0, sin(a), cos(a));
    } else if (t < PART_WALK) {
        float s = t - PART_FLY;
        float b = min(s, 10.0);
        eye = vec3(b, 1.2 + 0.05 * sin(8.0 * b), 0.0);
        target = eye + vec3(1.0, 0.0, sin(max(0.0, s - 10.0)));
    } else if (t < PART_DRUM) {
        eye = vec3(0.0, 2.0, t - PART_WALK);
        target = eye + vec3(0.0, -0.5, 1.0);
    } else {
        eye = vec3(0.0, 2.0, 4.0);
        target = eye + vec3(0.0, -0.5, 1.0);
    }
    vec3 colour = raymarch(eye, cameraRay(eye, target, uv), eye);
    colour = toneMap(fade(colour, t, PART_FLY, uv));
    fragColor = vec4(colour, 1.0);
}
