// The march-and-shade loop the ray-marched scenes share: sphere tracing towards both
// solids and light shapes, single scattering in the fog on the way, then shading of
// the point where the ray stops. The including scene defines MAX_DISTANCE and
// MARCH_PASSES before the include and supplies the functions declared here.

vec2 map(vec3 p);                                   // (distance, material)
vec4 evaluateLight(vec3 p);                         // (light value, distance to the light)
float fogDensity(vec3 p);
int iterationLimit(int pass);
vec3 materialColor(float m, vec3 p);                // tinted, magenta for an unknown m
vec3 addLightning(vec3 colour, vec3 pos, vec3 n, vec3 eye, float m);
bool startReflection(vec3 p, float m, inout vec3 ro, inout vec3 rd, inout float ref);

vec3 getNormal(vec3 p) {
    vec3 e = vec3(0.01, 0.0, 0.0);
    return normalize(vec3(map(p + e.xyy).x - map(p - e.xyy).x,
                          map(p + e.yxy).x - map(p - e.yxy).x,
                          map(p + e.yyx).x - map(p - e.yyx).x));
}

float occlusion(vec3 p, vec3 n) { return 0.8 + 0.2 * clamp(2.0 * map(p + 0.5 * n).x, 0.0, 1.0); }

// Scattered light and transmittance carry over from pass to pass; a later pass
// blends in with the weight the reflecting surface left in ref. Shading happens once
// after the march rather than inside it, so that neighbouring pixels that stop at
// different steps do not each pay for the other's shading.
vec3 raymarch(vec3 ro, vec3 rd, vec3 eye) {
    vec3 col = vec3(0.0);
    float ref = 1.0;
    vec3 scattered = vec3(0.0);
    float transmittance = 1.0;
    for (int pass = 0; pass < MARCH_PASSES; pass++) {
        int limit = iterationLimit(pass);
        float t = 0.0;
        vec3 p = ro;
        vec2 dm = vec2(0.0);
        bool ended = false;
        for (int i = 0; i < limit; i++) {
            p = ro + rd * t;
            dm = map(p);
            float d = dm.x;
            // A step never jumps past a light, and grazing its shape counts as a hit.
            vec4 light = evaluateLight(p);
            d = min(d, light.w);
            float fog = fogDensity(p);
            scattered += transmittance * light.rgb * (1.0 - exp(-fog * d));
            transmittance *= exp(-fog * d);
            t += d;
            ended = i == limit - 1 || t > MAX_DISTANCE;
            if (d < 0.01 || ended) break;
        }
        // The sample point where the ray stopped, not the point t has moved on to.
        vec3 n = getNormal(p);
        vec3 c = materialColor(dm.y, p);
        c *= occlusion(p, n);
        c = addLightning(c, p, n, eye, dm.y);
        if (ended) transmittance = 0.0;
        col = mix(col, transmittance * c + scattered, ref);
        if (!startReflection(p, dm.y, ro, rd, ref)) break;
    }
    return col;
}
