// Helpers the three ray-marched scenes share: hashing and value noise, distance
// primitives, the specular term, the camera ray, tone mapping and the iris fade.

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453123); }

float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

// The octave offset is added before the frequency scaling so that octaves do not
// share a lattice origin.
float noiseOctave(vec2 p, int octaves, float persistence) {
    float amplitude = 1.0;
    float frequency = 1.0;
    float sum = 0.0;
    float weight = 0.0;
    for (int i = 0; i < octaves; i++) {
        sum += noise((p + float(i)) * frequency) * amplitude;
        weight += amplitude;
        amplitude *= persistence;
        frequency *= 2.0;
    }
    return sum / weight;
}

// Union of two (distance, material) pairs; a tie goes to b.
vec2 un(vec2 a, vec2 b) { return a.x < b.x ? a : b; }

float sdBox(vec3 p, vec3 b) {
    vec3 d = abs(p) - b;
    return min(max(d.x, max(d.y, d.z)), 0.0) + length(max(d, 0.0));
}

// Cylinder along y of radius h.x and half-height h.y; h.x = 0 gives a line segment.
float sdCappedCylinder(vec3 p, vec2 h) {
    vec2 d = abs(vec2(length(p.xz), p.y)) - h;
    return min(max(d.x, d.y), 0.0) + length(max(d, 0.0));
}

float specular(vec3 normal, vec3 light, vec3 viewdir, float s) {
    return pow(max(0.0, dot(viewdir, reflect(light, normal))), s);
}

// One light's share at a surface point. The view direction always starts at the
// camera, also for reflected rays.
void addLight(vec3 pos, vec3 n, vec3 eye, vec3 lightPos, vec3 lc, float s, float exponent,
              float specularFactor, inout vec3 diffuse, inout float specularSum) {
    vec3 l = normalize(lightPos - pos);
    diffuse += max(0.0, dot(l, n)) * lc * s;
    specularSum +=
        specular(n, -l, normalize(eye - pos), exponent) * s * length(lc) * specularFactor;
}

// Primary ray through screen point uv (x already stretched to 16:9).
vec3 cameraRay(vec3 eye, vec3 target, vec2 uv) {
    vec3 dir = normalize(target - eye);
    vec3 right = normalize(cross(vec3(0.0, 1.0, 0.0), dir));
    vec3 up = cross(dir, right);
    return normalize(dir + right * uv.x + up * uv.y);
}

vec3 toneMap(vec3 c) { return c / (c + 1.0); }

// Closing iris centred at scene time t0: black at t0, the centre clear 0.5 s away,
// the corners clear about 1.5 s away.
vec3 fade(vec3 colour, float t, float t0, vec2 uv) {
    return mix(colour, vec3(0.0), clamp(1.0 - abs(t - t0) / 0.5 + length(uv), 0.0, 1.0));
}
