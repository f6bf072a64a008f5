#version 440
// The corridor: a long brick corridor with tiled floor, gridded ceiling and tube
// lights every 5 units; a fog bank and green lights, then red bars, a twist and the
// lights going out.
in vec2 fragCoord;          // 0..1 across the render target
out vec4 fragColor;         // the picture, alpha 1
uniform float iGlobalTime;  // seconds since the scene began (0..42)

#define PI 3.141592
#define PART_TWIST 15.0
#define PART_END (PART_TWIST + 20.0)
#define MAT_FLOOR 1.0
#define MAT_ROOF 2.0
#define MAT_CORRIDOR 3.0
#define MAX_DISTANCE 200.0
#define MARCH_PASSES 2

#include "common.glsl"
#include "patterns.glsl"
#include "march.glsl"

// Turns the corridor about the z axis, more the further a point lies from z = 15,
// while the twist rises (20..25 s) and falls again (25..30 s).
vec3 distort(vec3 p) {
    float t = iGlobalTime;
    if (t <= PART_TWIST) return p;
    float a = atan(p.y, p.x) +
              (p.z - PART_TWIST) * 0.2 * (smoothstep(20.0, 25.0, t) - smoothstep(25.0, 30.0, t));
    float l = length(p.xy);
    return vec3(l * cos(a), l * sin(a), p.z);
}

// Polynomial smooth minimum that also hands back the blend weight h (1 where a wins).
float smink(float a, float b, float k, out float h) {
    h = clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return mix(b, a, h) - k * h * (1.0 - h);
}

// The material's fraction carries the red weight: 2 x fract(m) says how much a bar
// has melted into the surface.
vec2 map(vec3 p) {
    p = distort(p);
    float pattern = BrickPattern(vec2(p.z, p.y) * 2.1);
    float n = corrNoise(p);
    float s = sign(p.x);
    vec2 res = vec2(-sdBox(p - vec3(s * 0.02 * pattern - s * 0.05 * n, 0.0, 0.0),
                           vec3(1.4, 10.0, 5000.0)),
                    MAT_CORRIDOR);
    res = un(res, vec2(p.y + 1.0 + 0.01 * floorPattern(p.xz) - 0.03 * n, MAT_FLOOR));
    res = un(res, vec2(-p.y + 1.0 - 0.03 * roofPattern(p.xz) - 0.01 * n, MAT_ROOF));
    if (iGlobalTime > PART_TWIST) {
        float zz = mod(p.z + 2.5, 5.0) - 2.5;
        vec2 rs = vec2(cos(p.z) * p.x + sin(p.z) * p.y, zz);
        float r = 0.1 + 0.3 * (1.0 - smoothstep(0.0, 0.6, length(p.xy))) *
                            (0.5 + 0.5 * sin(5.0 * iGlobalTime));
        float d = length(rs - vec2(0.0, 1.5)) - r;
        float h;
        res.x = smink(d, res.x, 0.5, h);
        res.y += 0.5 * h;
    }
    return res;
}

vec3 lightAModifyPos(vec3 p) { return vec3(p.x, p.y - 0.75, mod(p.z + 2.5, 5.0) - 2.5); }

// A tube across the corridor every 5 units: pink, or green where the green front has
// passed before the twist; all fade out between 39 and 40 s.
vec4 lightA(vec3 p) {
    float t = iGlobalTime;
    vec3 q = lightAModifyPos(p);
    float dis = sdCappedCylinder(q.zxy, vec2(0.0, 0.3));
    vec3 colour = vec3(1.0, 0.6, 0.6);
    float strength = 1.0;
    int cell = int((p.z + 2.5) / 5.0);
    if (4.0 * t + 5.0 * float(cell) > 60.0 && t <= PART_TWIST) {
        colour = vec3(0.0, 1.0, 0.2);
        strength = smoothstep(1.0, 3.0, t);
    }
    if (t > PART_END) strength *= clamp(1.0 - (t - 39.0), 0.0, 1.0);
    return vec4(colour * strength / (dis * dis * dis), dis);
}

vec4 evaluateLight(vec3 p) { return lightA(distort(p)); }

// Before the twist a dense fog bank lies 70 - 4t to 80 - 4t units along z.
float fogDensity(vec3 p) {
    if (iGlobalTime < PART_TWIST) {
        return mix(0.001, 0.5, smoothstep(70.0, 80.0, 4.0 * iGlobalTime + p.z));
    }
    return 0.001;
}

// The reflection pass only needs to find the nearby bar or wall.
int iterationLimit(int pass) { return pass == 0 ? 300 : 10; }

vec3 materialColor(float m, vec3 p) {
    vec3 dp = distort(p);
    float kind = floor(m);
    vec3 colour;
    if (kind == MAT_CORRIDOR) {
        float pattern = BrickPattern(vec2(dp.z, dp.y) * 2.1);
        float n = noiseOctave(vec2(dp.z, dp.y) * 5.0, 10, 0.7);
        vec3 brick = vec3(1.0, 0.6, 0.35) * (0.1 + 0.9 * n);
        colour = mix(brick, vec3(1.0), pattern);
    } else if (kind == MAT_ROOF) {
        colour = mix(vec3(0.5), vec3(0.85, 0.75, 0.45), roofPattern(dp.xz));
    } else if (kind == MAT_FLOOR) {
        float n = corrNoise(dp * 4.0);
        vec3 tile = mix(vec3(0.4), vec3(1.0), n);
        colour = mix(tile, vec3(0.5), floorPattern(dp.xz));
    } else {
        colour = vec3(1.0, 0.0, 1.0);
    }
    return mix(colour, vec3(1.0, 0.0, 0.0), 2.0 * fract(m));
}

// Lit by the nearest tube only.
vec3 addLightning(vec3 colour, vec3 pos, vec3 n, vec3 eye, float m) {
    vec3 dp = distort(pos);
    vec3 diffuse = vec3(0.0);
    float specularSum = 0.0;
    vec3 lightPos = distort(vec3(0.0, 0.8, 5.0 * round(dp.z / 5.0)));
    addLight(pos, n, eye, lightPos, evaluateLight(pos).rgb, 1.0, 100.0, 1.0, diffuse,
             specularSum);
    return colour * (0.0 + diffuse) + specularSum;
}

// Surfaces the red bars touched reflect once, weakly.
bool startReflection(vec3 p, float m, inout vec3 ro, inout vec3 rd, inout float ref) {
    float w = 2.0 * fract(m);
    if (w <= 0.05) return false;
    ref *= 0.2 * w;
    rd = reflect(rd, getNormal(p));
    ro = p + 0.5 * rd;
    return true;
}

void main() {
    float t = iGlobalTime;
    vec2 uv = 2.0 * fragCoord - 1.0;
    uv.x *= 16.0 / 9.0;
    vec3 eye = vec3(0.0, 0.0, t);
    // After PART_END the camera decelerates and never passes z = 36.
    if (t > PART_END) eye.z = 36.0 - pow(3.0, -(t - PART_END));
    if (t > PART_TWIST) {
        eye.x = 0.7 * cos(0.2 * eye.z + 3.0);
        eye.y = 0.5 * sin(0.2 * eye.z + 3.0);
    }
    vec3 ed = distort(eye);
    vec3 td = distort(eye + vec3(0.0, 0.0, 1.0));
    // Both x coordinates mirrored; the eye's height stays undistorted.
    eye = vec3(-ed.x, eye.y, eye.z);
    vec3 target = vec3(-td.x, td.y, td.z);
    vec3 colour = toneMap(raymarch(eye, cameraRay(eye, target, uv), eye));
    colour = fade(colour, t, 0.0, uv);
    colour = fade(colour, t, PART_TWIST, uv);
    fragColor = vec4(colour, 1.0);
}
