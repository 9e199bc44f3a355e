/*
 * Holds the GLSL text of the built-in shaders, without the version line and variant defines that
 * ShaderProgram::Build puts in front. One source serves several variants through #ifdef, so a
 * define has to reach both stages or their in and out variables stop matching. Attribute locations
 * are fixed in the text, and the vertex set-up must follow them. The mesh and depth fragment
 * shaders call DissolveNoise under DISSOLVE and need NOISE ahead of them.
 */
#include "engine/render/ShaderSources.h"

namespace es::shaders {

// ValueNoise blends the hashes of the eight corners of the unit cell around x. The weight f * f *
// (3 - 2f) is flat at both ends, so no creases show at cell borders: f = 0.25 gives 0.0625 * 2.5 =
// 0.156. DissolveNoise adds a layer of 5 cells per object unit and a finer one of 11; their
// weights 0.65 and 0.35 sum to 1, which keeps the result within 0..1, the range of uDissolve.
const char* const NOISE = R"(
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float ValueNoise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i + vec3(0, 0, 0)), Hash(i + vec3(1, 0, 0)), f.x),
                   mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x),
                   mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
// The dissolve threshold noise, 0..1, in object space so the pattern sticks to the object.
highp float DissolveNoise(highp vec3 p) { return 0.65 * ValueNoise(p * 5.0) + 0.35 * ValueNoise(p * 11.0 + 3.1); }
)";

// The normal leaves unnormalised, as the pixel shader normalises it after blending. Under
// VERTEX_LIT, a face side-on to the lamp (ndl = 0) gets 0 as Lambert and 0.5 * 0.5 = 0.25 as
// half-Lambert, and uHalfLambert mixes the two. Fog over the range 10..50 at distance 20 is 0.25,
// then scaled by the fog colour's alpha, so the pixel shader must not apply that alpha again.
// Comparing the range's ends avoids a division by zero.
const char* const MESH_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;     // per instance (locations 4..7)
layout(location = 8) in mat3 aNormalMat; // per instance (locations 8..10)
uniform mat4 uViewProj;
uniform mat4 uShadowMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vObject;
out vec3 vShadow; // the shadow map's coordinates: u, v, depth (the light's box is orthographic)
#ifdef VERTEX_LIT
// Lit at the corners and blended across the face: the cheap form. The light of a directional lamp
// is even over a flat face, so only curved faces differ, where the corners' light is blended.
// With shadows the lamp's part comes apart from the ambient, for the pixel's shadow tap to scale.
// The material's colour and the vertex colours come lit from the corners too: a pixel only adds.
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uHalfLambert;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
out vec4 vLight; // the colour lit by ambient + lamp (by ambient alone with shadows); alpha: its alpha
out float vFog;  // 0 clear .. 1 all fog colour
#ifdef SHADOWS
out vec4 vDirect; // the colour lit by the lamp, to be shadowed; w: the facing, > 0 towards the lamp
#endif
#endif
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMat * aNormal;
    vUv = aUv;
    vColor = aColor;
    vObject = aPos;
    vShadow = (uShadowMat * world).xyz;
#ifdef VERTEX_LIT
    // Both faces of a double-sided mesh are lit as the front one: the side facing the light.
    float ndl = dot(normalize(vNormal), -uLightDir);
    float wrapped = ndl * 0.5 + 0.5;
    float diffuse = mix(max(ndl, 0.0), wrapped * wrapped, uHalfLambert);
    vec4 tint = uColor * aColor;
#ifdef SHADOWS
    vLight = vec4(tint.rgb * uAmbient, tint.a);
    vDirect = vec4(tint.rgb * uLightColor * diffuse, ndl);
#else
    vLight = vec4(tint.rgb * (uAmbient + uLightColor * diffuse), tint.a);
#endif
    vFog = 0.0;
    if (uFogColor.a > 0.0 && uFogRange.y > uFogRange.x)
        vFog = clamp((distance(world.xyz, uCameraPos) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0) *
               uFogColor.a;
#endif
    gl_Position = uViewProj * world;
}
)";

// VERTEX_LIT adds up light from the corners and ignores LIT and FOG; the other path lights each
// pixel. Precision has to stay highp, since uniforms declared in both stages must match to link.
// Taking 0.0015 off the depth keeps a surface from shadowing itself. With uDissolve 0.4 and
// uEdgeWidth 0.1, noise 0.3 is discarded, 0.45 gets half the edge glow and 0.6 none. The factor
// 1.001 makes uDissolve 1 remove everything, and testing for > 0 stops a whole object from glowing
// where its noise is low.
const char* const MESH_FS = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vObject;
in vec3 vShadow;
uniform vec4 uColor;          // _Color * _AlbedoColor
uniform sampler2D uMainTex;
uniform vec3 uEmission;
uniform vec3 uLightDir;       // the way the light travels, world space, unit
uniform vec3 uLightColor;     // colour * intensity; zero without a light
uniform vec3 uAmbient;
uniform float uHalfLambert;   // 0 Lambert .. 1 half-Lambert
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform float uDissolve;      // 0 whole .. 1 gone
uniform vec4 uEdgeColor;
uniform float uEdgeWidth;
uniform vec4 uFogColor;       // alpha 0 = no fog
uniform vec2 uFogRange;       // start, end (world units from the camera)
uniform vec3 uCameraPos;
out vec4 fragColor;
#ifdef VERTEX_LIT
in vec4 vLight;
in float vFog;
#ifdef SHADOWS
in vec4 vDirect;
#endif
#endif

#ifdef SHADOWS
// How much of the lamp reaches the pixel: 1 lit .. 1 - shadow strength in full shadow.
float LightAmount() {
    // No branch: a software rasteriser would run both of its sides. Beyond the far plane the depth is
    // held at it, where the clear map lets the light through, as it does everywhere no caster is.
    float depth = min(vShadow.z - 0.0015, 1.0);
#if SHADOWS == 2
    // Four filtered taps a texel apart: a smooth percentage-closer edge over 3x3 texels.
    float lit = texture(uShadowMap, vec3(vShadow.xy + vec2(-1.0, -1.0) * uShadowTexel, depth));
    lit += texture(uShadowMap, vec3(vShadow.xy + vec2(1.0, -1.0) * uShadowTexel, depth));
    lit += texture(uShadowMap, vec3(vShadow.xy + vec2(-1.0, 1.0) * uShadowTexel, depth));
    lit += texture(uShadowMap, vec3(vShadow.xy + vec2(1.0, 1.0) * uShadowTexel, depth));
    lit *= 0.25;
#else
    // One filtered tap: a 2x2 percentage-closer edge.
    float lit = texture(uShadowMap, vec3(vShadow.xy, depth));
#endif
    return mix(1.0, lit, uShadowStrength);
}
#endif

void main() {
#ifdef VERTEX_LIT
    // The lit colours and the fog came from the corners; the texture, the shadow tap and the
    // dissolve's noise are per pixel.
#ifdef UNTEXTURED
    vec4 base = vec4(1.0);
#else
    vec4 base = texture(uMainTex, vUv);
#endif
    vec3 light = vLight.rgb;
#ifdef SHADOWS
    // Faces turned from the lamp are not shadowed (their half-Lambert light stays as it is).
    light += vDirect.rgb * (vDirect.w > 0.0 ? LightAmount() : 1.0);
#endif
    vec3 color = base.rgb * light + uEmission;
#ifdef DISSOLVE
    if (uDissolve > 0.0) {
        float n = DissolveNoise(vObject);
        if (n < uDissolve * 1.001) discard;
        float edge = 1.0 - smoothstep(uDissolve, uDissolve + uEdgeWidth, n);
        color = mix(color, uEdgeColor.rgb * 2.0, edge * uEdgeColor.a);
    }
#endif
    fragColor = vec4(mix(color, uFogColor.rgb, vFog), base.a * vLight.a);
#else
#ifdef UNTEXTURED
    vec4 base = uColor * vColor; // a material without a texture: no sampling of the white one
#else
    vec4 base = texture(uMainTex, vUv) * uColor * vColor;
#endif
    vec3 color = base.rgb;
    float edge = 0.0;
#ifdef DISSOLVE
    if (uDissolve > 0.0) {
        // Noise threshold in object space, so the pattern sticks to the object as it moves.
        float n = DissolveNoise(vObject);
        if (n < uDissolve * 1.001) discard;
        edge = 1.0 - smoothstep(uDissolve, uDissolve + uEdgeWidth, n);
    }
#endif
#ifdef LIT
    vec3 nrm = normalize(vNormal);
    if (!gl_FrontFacing) nrm = -nrm;
    float ndl = dot(nrm, -uLightDir);
    float lambert = max(ndl, 0.0);
    float wrapped = ndl * 0.5 + 0.5;
    float diffuse = mix(lambert, wrapped * wrapped, uHalfLambert);
    float lightAmount = 1.0;
#ifdef SHADOWS
    lightAmount = ndl > 0.0 ? LightAmount() : 1.0;
#endif
    color = base.rgb * (uAmbient + uLightColor * diffuse * lightAmount);
#endif
    color += uEmission;
    // The dissolve edge glows: brighter than the edge colour itself.
    color = mix(color, uEdgeColor.rgb * 2.0, edge * uEdgeColor.a);
#ifdef FOG
    if (uFogColor.a > 0.0 && uFogRange.y > uFogRange.x) {
        float f = clamp((distance(vWorld, uCameraPos) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor.rgb, f * uFogColor.a);
    }
#endif
    fragColor = vec4(color, base.a);
#endif
}
)";

// Uses the mesh shader's locations for position and instance matrix, so the same vertex data can
// be drawn again for depth. vObject is the position before the matrix, so DissolveNoise gives the
// same value as in the mesh pass and the holes line up.
const char* const DEPTH_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel; // per instance
uniform mat4 uViewProj;
out vec3 vObject;
void main() {
    vObject = aPos;
    gl_Position = uViewProj * (aModel * vec4(aPos, 1.0));
}
)";

// The threshold must stay equal to the one in MESH_FS, or the shadow's holes would differ from the
// object's. No test for uDissolve > 0 is needed: the noise is never below 0, so at 0 nothing is
// discarded.
const char* const DEPTH_FS = R"(
precision highp float;
in vec3 vObject;
uniform float uDissolve;
out vec4 fragColor;
void main() {
#ifdef DISSOLVE
    // A dissolving object's shadow dissolves with it.
    if (DissolveNoise(vObject) < uDissolve * 1.001) discard;
#endif
    fragColor = vec4(1.0);
}
)";

const char* const OUTLINE_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform float uWidth;   // world units
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    world.xyz += normalize(uNormalMat * aNormal) * uWidth;
    gl_Position = uViewProj * world;
}
)";

// Takes no light or fog, so an outline keeps uColor at any distance.
const char* const OUTLINE_FS = R"(
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Uv sits at location 1 and colour at 2, unlike the mesh layout, so a mesh's vertex set-up does
// not fit. uMatrix goes straight to clip space, which lets one shader serve both screen pixels and
// canvas units.
const char* const UI_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// The texture is always sampled, so a flat colour needs a white one bound: white times the tint is
// the tint. Rgb is not multiplied by alpha here, which leaves that to the blend state.
const char* const UI_FS = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// Doubling turns the quad's -0.5..0.5 into -1..1, so vAt has length 1 at the middle of each side.
// Only x of the vector at location 8 is read.
const char* const BLOB_VS = R"(
layout(location = 0) in vec3 aPos;     // the unit quad, -0.5..0.5 in x and y
layout(location = 4) in mat4 aModel;   // per instance: lays the quad on the ground
layout(location = 8) in vec3 aDarkness; // per instance: x = darkness at the centre, 0..1
uniform mat4 uViewProj;
out vec2 vAt;
out float vDarkness;
void main() {
    vAt = aPos.xy * 2.0;
    vDarkness = aDarkness.x;
    gl_Position = uViewProj * (aModel * vec4(aPos, 1.0));
}
)";

// Full darkness reaches half way out and fades to nothing at r = 1, so the quad's corners, at
// about 1.41, stay clear and the blob is round. With vDarkness 0.6, r = 0.75 gives 0.6 * (1 - 0.5)
// = 0.3.
const char* const BLOB_FS = R"(
precision mediump float;
in vec2 vAt;
in float vDarkness;
out vec4 fragColor;
void main() {
    float r = length(vAt);
    fragColor = vec4(0.0, 0.0, 0.0, vDarkness * (1.0 - smoothstep(0.5, 1.0, r)));
}
)";

// Needs a draw of three vertices and no vertex attributes. Index 1 gives x = 1 * 4 - 1 = 3, and
// index 2 gives y = 2 * 2 - 1 = 3. vUv reaches 2 at those far corners, which makes it run exactly
// 0..1 over the visible part.
const char* const POST_AA_VS = R"(
out vec2 vUv;
void main() {
    // Corners (-1, -1), (3, -1), (-1, 3): one triangle over the whole viewport.
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Edge smoothing after the picture is drawn: where the brightness of a pixel's diagonal neighbours
// changes across it (an edge), the pixel is replaced by the picture's average along the edge's
// direction, found from that change. Flat areas and textures without strong contrast come out as
// they went in. The neighbours are read unfiltered (one texel each); only the blends along the
// edge use filtered reads.
const char* const POST_AA_FS = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uTex; // the 3D picture, filtered linearly
uniform vec2 uTexel;    // 1 / its size in texels
out vec4 fragColor;
const float REDUCE_MIN = 1.0 / 128.0;
const float REDUCE_MUL = 1.0 / 8.0;
const float SPAN_MAX = 8.0; // texels: the longest blend along an edge
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 last = textureSize(uTex, 0) - 1;
    ivec2 at = clamp(ivec2(vUv / uTexel), ivec2(0), last);
    vec3 rgbM = texelFetch(uTex, at, 0).rgb;
    float lM = Luma(rgbM);
    float lNW = Luma(texelFetch(uTex, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float lNE = Luma(texelFetch(uTex, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb);
    float lSW = Luma(texelFetch(uTex, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float lSE = Luma(texelFetch(uTex, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    // Across the edge the brightness changes most; the blend runs at right angles to that.
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 * REDUCE_MUL), REDUCE_MIN);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-SPAN_MAX), vec2(SPAN_MAX)) * uTexel;
    vec2 uv = (vec2(at) + 0.5) * uTexel;
    vec3 a = 0.5 * (texture(uTex, uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(uTex, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uTex, uv - dir * 0.5).rgb + texture(uTex, uv + dir * 0.5).rgb);
    // The wider blend is kept unless it reached past the edge into other colours.
    float lB = Luma(b);
    fragColor = vec4(lB < lMin || lB > lMax ? a : b, 1.0);
}
)";

// SKY_BANDS must come from the build's defines. Even indices lie on the left edge and odd ones on
// the right: with 4 bands, indices 4 and 5 are row 2, so h = 0.5, y = 0 and the colour is an even
// mix. Setting z equal to w puts the sky on the far plane; a strict less-than depth test would
// reject it against a buffer cleared to 1.
const char* const SKY_VS = R"(
// The screen as a strip of SKY_BANDS horizontal bands made from the vertex index (2 * (bands + 1)
// vertices). The gradient is worked out at the band edges: a pixel only takes its blend, and the
// eased curve, linear within a band, is off by under half a colour step.
uniform vec4 uTop;
uniform vec4 uHorizon;
out vec4 vColor;
void main() {
    float row = float(gl_VertexID / 2);
    float h = row / float(SKY_BANDS);
    vec2 p = vec2(float(gl_VertexID % 2) * 2.0 - 1.0, h * 2.0 - 1.0);
    vColor = mix(uHorizon, uTop, smoothstep(0.0, 1.0, h));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Adds no curve of its own, so the gradient is only as smooth as the number of bands makes it.
const char* const SKY_FS = R"(
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

} // namespace es::shaders
