// Surface patterns of the brick corridor (walls, floor tiles, ceiling grid) and its
// noise; the including scene defines PI first.

// Mortar mask: 1 on the joints, 0.1 inside a brick.
float BrickPattern(vec2 p) {
    p *= vec2(1.0, 2.8);
    vec2 f = floor(p);
    if (mod(f.y, 2.0) == 1.0) p.x += 0.5;
    vec2 w = smoothstep(0.03, 0.08, abs(fract(p + 0.5) - 0.5));
    return 1.0 - 0.9 * w.x * w.y;
}

// 1 except on thin lines where a sine falls below -0.95.
float GridPattern(vec2 uv) {
    return clamp(10.0 * sin(PI * uv.x) + 10.5, 0.0, 1.0) *
           clamp(10.0 * sin(PI * uv.y) + 10.5, 0.0, 1.0);
}

// 1 on the lines where either cosine is zero.
float SquareHolePattern(vec2 uv) {
    float t = cos(2.0 * uv.x) * cos(2.0 * uv.y) / 0.4;
    return 1.0 - smoothstep(0.0, 0.1, t * t);
}

float floorPattern(vec2 p) { return SquareHolePattern(p * 7.2); }

float roofPattern(vec2 p) { return GridPattern(p * 5.0); }

// The side walls take their noise across (z, y), floor and ceiling across (z, x).
float corrNoise(vec3 p) {
    float q = abs(p.y) > 0.95 ? p.x : p.y;
    return 0.4 * noiseOctave(vec2(p.z, q) * 25.0, 3, 1.0);
}
