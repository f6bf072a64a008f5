// The radial colour fringe and the scanlines of the post passes.

// Green and blue are taken from further out along the ray from the picture centre,
// blue twice as far; red and alpha stay. At the exact centre the direction is
// undefined but the displacement is zero, so the centre keeps its colour.
vec4 colourFringe(sampler2D picture, vec2 uv, float a) {
    vec4 colour = texture(picture, uv);
    float l = length(vec2(0.5) - uv);
    if (l == 0.0) return colour;
    vec2 dir = normalize(uv - vec2(0.5));
    colour.g = texture(picture, uv + dir * a * 0.01 * l).g;
    colour.b = texture(picture, uv + dir * a * 0.02 * l).b;
    return colour;
}

// About 159 dark bands over the height whatever the resolution, down to floorLevel.
vec3 scanlines(vec3 rgb, vec2 uv, float floorLevel, float depth) {
    return rgb * (floorLevel + depth * clamp(sin(1000.0 * uv.y) + 0.8, 0.0, 1.0));
}
