#version 430
// Anti-aliasing of a ray-marched picture (FXAA): blends along the local edge
// direction found from the luma of four diagonal neighbours.
in vec2 fragCoord;               // pixels, pixel centres at half-integers
out vec4 fragColor;              // the picture, alpha 1
uniform sampler2D inTexture0;    // the scene pass's picture
uniform float resolutionWidth;   // target width in pixels
uniform float resolutionHeight;  // target height in pixels

#define FXAA_REDUCE_MIN (1.0 / 128.0)
#define FXAA_REDUCE_MUL (1.0 / 8.0)
#define FXAA_SPAN_MAX 8.0

const vec3 kLuma = vec3(0.299, 0.587, 0.114);

vec3 fxaa(vec2 coord, vec2 resolution) {
    vec2 inv = 1.0 / resolution;
    vec3 rgbNW = texture(inTexture0, (coord + vec2(-1.0, -1.0)) * inv).rgb;
    vec3 rgbNE = texture(inTexture0, (coord + vec2(1.0, -1.0)) * inv).rgb;
    vec3 rgbSW = texture(inTexture0, (coord + vec2(-1.0, 1.0)) * inv).rgb;
    vec3 rgbSE = texture(inTexture0, (coord + vec2(1.0, 1.0)) * inv).rgb;
    vec2 m = coord * inv;
    vec3 rgbM = texture(inTexture0, m).rgb;

    float lumaNW = dot(rgbNW, kLuma);
    float lumaNE = dot(rgbNE, kLuma);
    float lumaSW = dot(rgbSW, kLuma);
    float lumaSE = dot(rgbSE, kLuma);
    float lumaM = dot(rgbM, kLuma);
    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));

    vec2 dir;
    dir.x = -((lumaNW + lumaNE) - (lumaSW + lumaSE));
    dir.y = ((lumaNW + lumaSW) - (lumaNE + lumaSE));

    // A floor on the reduction keeps the division finite on flat areas.
    float dirReduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * 0.25 * FXAA_REDUCE_MUL,
                          FXAA_REDUCE_MIN);
    float rcpDirMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + dirReduce);
    dir = clamp(dir * rcpDirMin, vec2(-FXAA_SPAN_MAX), vec2(FXAA_SPAN_MAX)) * inv;

    vec3 rgbA = 0.5 * (texture(inTexture0, m + dir * (1.0 / 3.0 - 0.5)).rgb +
                       texture(inTexture0, m + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 rgbB = 0.5 * rgbA + 0.25 * (texture(inTexture0, m - 0.5 * dir).rgb +
                                     texture(inTexture0, m + 0.5 * dir).rgb);
    float lumaB = dot(rgbB, kLuma);
    // Outside the local range the wider blend crossed another edge.
    if (lumaB < lumaMin || lumaB > lumaMax) return rgbA;
    return rgbB;
}

void main() {
    fragColor = vec4(fxaa(fragCoord, vec2(resolutionWidth, resolutionHeight)), 1.0);
}
