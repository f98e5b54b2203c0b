/*
 * Supplies the GLSL 3.30 text for the scene's passes, some as finished constants, some assembled
 * on request. The vertex shaders and the depth and sprite pairs are complete as they stand. The
 * sky, mesh and scenery fragment bodies have no version line and use the sky function's uniforms,
 * so they compile only through withSky, meshFragmentSource or backdropFragmentSource. One mesh
 * vertex shader feeds both the mesh and the scenery bodies. The mesh body compares against depths
 * drawn with the depth pair, so both must get the same uLightViewProj.
 */
#include "engine/platform/SceneShaders.hpp"

namespace eng::scene_shaders {

// One triangle covers the screen without a vertex buffer: vertices 0, 1 and 2 land at (-1, -1),
// (3, -1) and (-1, 3), and what lies outside the view is clipped. Its depth is the far plane,
// which in the usual depth range ties with a buffer cleared to 1, so a less-or-equal test shows
// the sky behind the shapes while a strict less test would show none.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
})";

// The sky colour of a view direction, shared by the sky and the fog near the horizon.
const char* const kSkyFunction = R"(
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;     // from the sun towards the scene
uniform vec3 uSunColor;
uniform float uSunIntensity;
uniform float uCloudCover;
uniform vec2 uCloudOffset;
float skyHash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float skyNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(skyHash(i), skyHash(i + vec2(1, 0)), f.x), mix(skyHash(i + vec2(0, 1)), skyHash(i + vec2(1, 1)), f.x), f.y);
}
// The sun's glow, toSun^800 * 2 + toSun^12 / 4, by squaring: cheaper than pow's exp and log on a
// software rasteriser, which pays for them on every sky pixel.
float sunGlow(float t) {
    float t4 = t * t * t * t;
    float t8 = t4 * t4;
    float t32 = t8 * t8 * t8 * t8;
    float t256 = t32 * t32 * t32 * t32 * t32 * t32 * t32 * t32;
    return t256 * t256 * t256 * t32 * 2.0 + t8 * t4 * 0.25;
}
vec3 skyColour(vec3 dir) {
    float up = dir.y;
    vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.6))
                       : mix(uHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));
    float toSun = max(dot(dir, -uSunDir), 0.0);
    // Clouds on a high flat layer: thin towards the horizon, lit on the sun's side.
    if (up > 0.0 && uCloudCover > 0.0) {
        vec2 uv = dir.xz / (up + 0.12) * 1.6 + uCloudOffset;
        float n = 0.55 * skyNoise(uv) + 0.3 * skyNoise(uv * 2.3 + 7.1) + 0.15 * skyNoise(uv * 5.1 - 3.7);
        float cover = smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover + 0.28, n) * smoothstep(0.0, 0.14, up);
        vec3 cloud = mix(vec3(0.72, 0.74, 0.78), vec3(1.0, 0.98, 0.95), 0.5 + 0.5 * toSun) * (0.6 + 0.4 * uSunIntensity);
        c = mix(c, cloud, cover * 0.9);
    }
    c += uSunColor * uSunIntensity * (smoothstep(0.9995, 0.99975, toSun) * 3.0 + sunGlow(toSun));
    return c;
})";

// Unprojects the pixel's near and far points and takes their difference as the view direction;
// each point needs its own divide by w first. skyColour compares that unit direction with uSunDir
// as given, so uSunDir must have length 1: at 0.99 the sun's disc, which starts at a dot product
// of 0.9995, would vanish. The cloud noise stays within 0 to 1, so with uCloudCover at 0.4 clouds
// begin where it passes 0.6 and are full at 0.88.
const char* const kSkyFragment = R"(
in vec2 vNdc;
out vec4 outColour;
uniform mat4 uInvViewProj;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    outColour = vec4(skyColour(dir), 1.0);
})";

// vLocal stays in the mesh's own space, so patterns and windows move with the shape, and a scale
// in uModel stretches them. The window rows expect a mesh centred on x and z with its base at y =
// 0. A wall 12 wide and 10 high gets floor(11 / 3.2) = 3 columns, 4 apart, and floor(10 / 3.4 +
// 0.5) = 3 floors; its upper windows are 1.4 wide, its shop windows 2.8. Interpolation changes a
// normal's length, so the fragment shaders normalise vNormal, not this one.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;   // the mesh's own colours; white for a mesh without
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec4 vLight;
out vec4 vColour;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vColour = aColour;
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vLocal = aPos;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
})";

// Compiled in variants (meshFragmentSource): PATTERN is the material's pattern (0 plain, 1 noise,
// 2 stripes, 3 bricks, 4 checker, 5 windows, 6 water); FACADE, SHINY, SHADOWS and SNOW are 0 or 1.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec4 vLight;
in vec4 vColour;
out vec4 outColour;
uniform vec4 uColor;
uniform float uTime;
uniform vec3 uFacade;      // a building's size: its walls show rows of windows; zero: none
uniform float uScale;
uniform float uContrast;
uniform float uShininess;
uniform float uEmissive;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uSnowCover;
uniform vec3 uSnowColor;

float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
// 1 where the pattern leaves the colour alone, lower where it darkens it.
float sharpPattern(vec3 q, vec3 n) {
#if PATTERN == 1
    return 1.0 - uContrast * (0.65 * noise(q) + 0.35 * noise(q * 3.7));
#elif PATTERN == 2
    {
        float grain = noise(vec3(q.x * 0.15, q.y * 4.0, q.z * 0.15));
        float seam = smoothstep(0.0, 0.06, fract(q.y)) * smoothstep(1.0, 0.94, fract(q.y));
        return 1.0 - uContrast * (0.5 * grain + 0.5 * (1.0 - seam));
    }
#elif PATTERN == 3
    {
        // Courses run along the wall; on a roof or a floor they run along x, row after row in z.
        float along = abs(n.x) > abs(n.z) ? q.z : q.x;
        float across = q.y;
        if (abs(n.y) > 0.7) {
            along = q.x;
            across = q.z;
        }
        float row = floor(across * 2.0);
        float u = fract(along + 0.5 * mod(row, 2.0));
        float v = fract(across * 2.0);
        float mortar = 1.0 - smoothstep(0.0, 0.05, u) * smoothstep(1.0, 0.95, u) * smoothstep(0.0, 0.08, v) * smoothstep(1.0, 0.92, v);
        return 1.0 - uContrast * (mortar + 0.3 * noise(q * 5.0));
    }
#elif PATTERN == 4
    return 1.0 - uContrast * mod(floor(q.x) + floor(q.y) + floor(q.z), 2.0);
#elif PATTERN == 5
    {
        // Panes in rows on the walls; each pane its own shade, the roofs plain.
        if (abs(n.y) > 0.5) return 1.0;
        float along = abs(n.x) > abs(n.z) ? q.z : q.x;
        float u = fract(along), v = fract(q.y * 0.94);
        float pane = step(0.24, u) * step(u, 0.76) * step(0.3, v) * step(v, 0.8);
        float h = hash(vec3(floor(along), floor(q.y * 0.94), floor(q.x + q.z) * 0.1));
        return 1.0 - pane * uContrast * (0.55 + 0.45 * h);
    }
#else
    return 1.0;
#endif
}
// Far away, where a pattern's cells shrink below a pixel, it fades to its average shade instead of
// shimmering.
float pattern(vec3 p, vec3 n) {
#if PATTERN == 0 || PATTERN == 6
    return 1.0;
#else
    vec3 q = p * uScale;
    float cellsPerPixel = length(fwidth(q));
    float keep = clamp(1.5 - cellsPerPixel * 2.0, 0.0, 1.0);
    float average = 1.0 - uContrast * 0.4;
    return keep > 0.0 ? mix(average, sharpPattern(q, n), keep) : average;
#endif
}
float sunShadow(vec3 n, vec3 l) {
#if !SHADOWS
    return 1.0;
#else
    vec3 s = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float bias = max(0.0025 * (1.0 - dot(n, l)), 0.0006);
    float lit = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            lit += texture(uShadowMap, vec3(s.xy + vec2(x, y) * 0.5 * uShadowTexel, s.z - bias));
    return lit * 0.25;
#endif
}
// A building's windows, in rows on its walls: as many columns as fit 3.2 m apart, a floor every 3.4 m,
// shop windows on the ground floor; each pane its own shade of glass, framed in stone. Returns the
// pane's share of the pixel (0 on the wall) and its colour in `glass`.
float facadeWindow(vec3 n, out vec3 glass, out float frame) {
    glass = vec3(0.0);
    frame = 0.0;
#if !FACADE
    return 0.0;
#else
    if (abs(n.y) > 0.5) return 0.0;
    bool sideways = abs(n.x) > abs(n.z);
    float along = sideways ? vLocal.z : vLocal.x;
    float span = sideways ? uFacade.z : uFacade.x;
    float columns = max(1.0, floor((span - 1.0) / 3.2));
    float spacing = span / columns;
    float floors = max(1.0, floor(uFacade.y / 3.4 + 0.5));
    float storey = uFacade.y / floors;
    float cu = (along + span * 0.5) / spacing;
    float cv = vLocal.y / storey;
    float u = fract(cu), v = fract(cv);
    bool shop = cv < 1.0 && floors >= 2.0;
    float halfWidth = shop ? 0.35 : min(1.4, spacing * 0.5) * 0.5 / spacing;
    vec2 lo = vec2(0.5 - halfWidth, shop ? 0.13 : 0.33), hi = vec2(0.5 + halfWidth, shop ? 0.71 : 0.8);
    vec2 uv = vec2(u, v);
    float border = 0.09 / storey;
    vec2 inner = step(lo, uv) * step(uv, hi);
    vec2 outer = step(lo - vec2(border * storey / spacing, border), uv) * step(uv, hi + vec2(border * storey / spacing, border));
    float pane = inner.x * inner.y;
    frame = outer.x * outer.y * (1.0 - pane);
    // Far away the rows shrink below a pixel: fade to the wall's own shade.
    float keep = clamp(1.5 - length(fwidth(vec2(cu, cv))) * 6.0, 0.0, 1.0);
    float h = hash(vec3(floor(cu), floor(cv), floor(along * 0.01 + uFacade.x)));
    glass = h < 0.6 ? vec3(0.12, 0.16, 0.21) : h < 0.85 ? vec3(0.33, 0.42, 0.52) : h < 0.95 ? vec3(0.5, 0.44, 0.33) : vec3(0.82, 0.72, 0.48);
    frame *= keep;
    return pane * keep;
#endif
}
// Water: ripples running over the surface bend its normal, and it mirrors the sky more at a glance.
vec3 rippled(vec3 n) {
    vec2 p = vWorld.xz * uScale;
    float t = uTime;
    vec2 slope = vec2(cos(p.x * 1.7 + t * 1.3) + 0.6 * cos(p.x * 3.1 - p.y * 1.9 + t * 2.1),
                      cos(p.y * 1.9 + t * 1.1) + 0.6 * cos(p.y * 2.7 + p.x * 1.3 - t * 1.7));
    slope += 0.4 * vec2(sin(p.x * 5.3 + p.y * 3.7 - t * 2.9), sin(p.y * 4.9 - p.x * 2.3 + t * 2.5));
    return normalize(n + vec3(slope.x, 0.0, slope.y) * 0.06);
}
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#if PATTERN == 6
    if (n.y > 0.5) n = rippled(n);
#endif
    vec3 l = -normalize(uSunDir);
    vec3 albedo = uColor.rgb * vColour.rgb * pattern(vLocal, n);
#if FACADE
    vec3 glass;
    float frame;
    float pane = facadeWindow(n, glass, frame);
    albedo = mix(mix(albedo, vec3(0.78, 0.76, 0.7), frame), glass, pane);
#else
    const float pane = 0.0;
#endif
#if SNOW
    // Snow lies on what faces up, in drifts.
    float cover = uSnowCover * smoothstep(0.55, 0.85, n.y) * (0.85 + 0.15 * noise(vWorld * 0.7));
    albedo = mix(albedo, uSnowColor, cover);
#endif
    float lambert = max(dot(n, l), 0.0);
    float shade = lambert > 0.0 ? sunShadow(n, l) : 0.0;
    // The sky lights what faces up more than what faces the ground.
    vec3 ambient = uAmbient * mix(0.55, 1.0, n.y * 0.5 + 0.5);
    vec3 sun = uSunColor * uSunIntensity;
    vec3 toEye = normalize(uCamPos - vWorld);
    float spec = 0.0;
#if SHINY
    float shininess = max(uShininess, pane * 0.8);
    if (shininess > 0.0) spec = pow(max(dot(n, normalize(l + toEye)), 0.0), mix(8.0, 96.0, shininess)) * shininess;
#endif
    vec3 c = albedo * (ambient + sun * lambert * shade) + sun * spec * shade * 0.5;
#if PATTERN == 6
    if (n.y > 0.5) {
        float facing = max(dot(n, toEye), 0.0);
        float fresnel = 0.12 + 0.78 * pow(1.0 - facing, 4.0);
        c = mix(c, skyColour(reflect(-toEye, n)) * mix(vec3(1.0), uColor.rgb * 2.2, 0.35), fresnel);
    }
#endif
    c = mix(c, albedo, uEmissive);
    if (uFog != 0) {
        float d = length(vWorld - uCamPos);
        float f = clamp((d - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    outColour = vec4(c, uColor.a);
})";

// The scenery round the world (the land beyond, the rivers carried on, the skyline): lit by the sun,
// fogged, with its panes or its water's sheen, and nothing dearer: it fills much of the picture.
// Compiled in variants like the mesh shader (backdropFragmentSource): PATTERN and SNOW.
const char* const kBackdropFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec4 vLight;
in vec4 vColour;
out vec4 outColour;
uniform vec4 uColor;
uniform float uScale;
uniform float uContrast;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uSnowCover;
uniform vec3 uSnowColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -normalize(uSunDir);
    vec3 albedo = uColor.rgb * vColour.rgb;
#if PATTERN == 5
    if (abs(n.y) < 0.5) {
        vec3 q = vLocal * uScale;
        float along = abs(n.x) > abs(n.z) ? q.z : q.x;
        float u = fract(along), v = fract(q.y * 0.94);
        float pane = step(0.24, u) * step(u, 0.76) * step(0.3, v) * step(v, 0.8);
        float h = fract(sin(dot(floor(vec2(along, q.y * 0.94)), vec2(12.9898, 78.233))) * 43758.5453);
        float keep = clamp(1.5 - length(fwidth(q)) * 2.0, 0.0, 1.0);
        albedo *= mix(1.0 - uContrast * 0.4, 1.0 - pane * uContrast * (0.55 + 0.45 * h), keep);
    }
#endif
#if SNOW && PATTERN != 6
    albedo = mix(albedo, uSnowColor, uSnowCover * smoothstep(0.55, 0.85, n.y));
#endif
    vec3 c = albedo * (uAmbient * mix(0.55, 1.0, n.y * 0.5 + 0.5) + uSunColor * uSunIntensity * max(dot(n, l), 0.0));
    vec3 toEye = normalize(uCamPos - vWorld);
#if PATTERN == 6
    if (n.y > 0.5) {
        vec3 r = reflect(-toEye, n);
        float fresnel = 0.12 + 0.78 * pow(1.0 - max(dot(n, toEye), 0.0), 4.0);
        c = mix(c, mix(uHorizon, uZenith, clamp(r.y, 0.0, 1.0)), fresnel);
    }
#endif
    if (uFog != 0) c = mix(c, uFogColor, clamp((length(vWorld - uCamPos) - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0));
    outColour = vec4(c, uColor.a);
})";

// Reads only attribute 0, at the same location as the mesh vertex shader, so the same vertex
// arrays can serve both. sunShadow averages four compared samples around the point, which needs
// the depth texture's compare mode on. Its bias keeps a surface from shadowing itself: at a dot
// product of 0.2 between normal and sun it is 0.0025 * 0.8 = 0.002, and facing the sun it stops at
// 0.0006. Points outside the map count as lit.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); })";

// Depth is written without any code here. No colour is output, so a colour buffer attached in this
// pass would get undefined values unless its writes are off.
const char* const kDepthFragment = R"(#version 330 core
void main() {})";

// Camera-facing sprites (particles, flashes) and beams (tracers), one instance each. A sprite has
// a == b; a beam is a quad from a to b, turned to face the camera.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;   // -1..1
layout(location = 1) in vec4 aFrom;     // xyz, half width
layout(location = 2) in vec3 aTo;
layout(location = 3) in vec4 aColour;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vCorner;
out vec4 vColour;
out float vDistance;
void main() {
    vec3 along = aTo - aFrom.xyz;
    vec3 p;
    if (dot(along, along) < 1e-8) {
        p = aFrom.xyz + (uCamRight * aCorner.x + uCamUp * aCorner.y) * aFrom.w;
    } else {
        vec3 mid = aFrom.xyz + along * (aCorner.y * 0.5 + 0.5);
        vec3 side = cross(along, uCamPos - mid);
        side = dot(side, side) > 1e-10 ? normalize(side) : uCamRight;
        p = mid + side * aCorner.x * aFrom.w;
    }
    vCorner = aCorner;
    vColour = aColour;
    vDistance = length(p - uCamPos);
    gl_Position = uViewProj * vec4(p, 1.0);
})";

// The colour is not multiplied by its alpha, which suits ordinary source-alpha blending. Alpha is
// full up to r = 0.35, half at 0.675 and zero from 1 on, so a puff's quad corners, at about 1.41,
// are discarded. uBeam is a uniform, so puffs and beams need separate draws, although the vertex
// shader tells them apart for each instance by its end points.
const char* const kSpriteFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColour;
in float vDistance;
out vec4 outColour;
uniform int uBeam;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
void main() {
    // Round, soft-edged puffs; beams fade across their width only.
    float r = uBeam != 0 ? abs(vCorner.x) : length(vCorner);
    float a = vColour.a * (1.0 - smoothstep(0.35, 1.0, r));
    if (a <= 0.003) discard;
    vec3 c = vColour.rgb;
    if (uFog != 0) c = mix(c, uFogColor, clamp((vDistance - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0));
    outColour = vec4(c, a);
})";

// GLSL wants #version ahead of all other code, so it is added here and a body must not bring its
// own. The sky function already declares uSunDir, uSunColor and the other sky uniforms, which a
// body uses without declaring them again. A body that tests PATTERN or the other switches has to
// go through variantSource instead.
std::string withSky(const char* body) { return std::string("#version 330 core\n") + kSkyFunction + body; }

// The mesh fragment shader shares the sky's function: water mirrors the sky.
namespace {

// Each switch is written out even when it is 0, because the bodies test them with #if, where GLSL
// treats an undefined name as an error and not as 0. A new switch therefore needs a line here, a
// field in MeshVariant and its own bit in key(). The pattern has three bits there: a value of 8
// would read as the façade flag.
std::string variantSource(const MeshVariant& v, const char* body) {
    // Pattern 3 with shadows gives PATTERN 3, FACADE 0, SHINY 0, SHADOWS 1 and SNOW 0, each on its
    // own line because a directive ends at the line break. The same variant's key is 3 + 32 = 35.
    const std::string defines = "#define PATTERN " + std::to_string(v.pattern) + "\n#define FACADE " +
                                std::to_string(int(v.facade)) + "\n#define SHINY " + std::to_string(int(v.shiny)) +
                                "\n#define SHADOWS " + std::to_string(int(v.shadows)) + "\n#define SNOW " +
                                std::to_string(int(v.snow)) + "\n";
    return std::string("#version 330 core\n") + defines + kSkyFunction + body;
}

}  // namespace

// The body's order matters: pattern, panes and then snow settle the surface's own colour before
// light is added, uEmissive blends the lit colour back towards that unlit one, and fog comes last
// so that glowing things fade with distance too. Patterns are sharp up to a quarter of a cell per
// pixel, half mixed with their average shade at half a cell, and wholly average from three
// quarters on.
std::string meshFragmentSource(const MeshVariant& variant) { return variantSource(variant, kMeshFragment); }

// Only patterns 5 and 6 have code in this body; other numbers give the plain colour, and snow is
// left off water. Water mirrors a simple blend of horizon and zenith, so neither clouds nor the
// sun's disc show in it. Variants that differ just in facade, shiny or shadows draw the same
// picture yet have different keys, so a cache by key() would hold twins.
std::string backdropFragmentSource(const MeshVariant& variant) { return variantSource(variant, kBackdropFragment); }

}  // namespace eng::scene_shaders
