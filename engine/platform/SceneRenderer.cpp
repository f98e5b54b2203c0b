#include "engine/platform/SceneRenderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "engine/effects/ShotTrails.hpp"
#include "engine/fpskit/ViewModel.hpp"
#include "engine/render/CharacterDrawPose.hpp"
#include "engine/platform/GlProgram.hpp"
#include "engine/render/ModelPictures.hpp"
#include "engine/render/ShapeRenderer.hpp"

namespace eng {
namespace {

constexpr int kShadowMapSize = 2048;
constexpr float kShadowReach = 70;       // half the side of the square the sun's shadows cover, metres
constexpr float kShadowAhead = 45;       // the square's centre lies this far ahead of the camera
constexpr float kTracerSeconds = 0.09f;  // how long a tracer stays
constexpr float kFlashSeconds = 0.06f;   // how long a muzzle flash stays

// --- shaders -------------------------------------------------------------------------------------

constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
})";

// The sky colour of a view direction, shared by the sky and the fog near the horizon.
constexpr const char* kSkyFunction = R"(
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
    c += uSunColor * uSunIntensity * (smoothstep(0.9995, 0.99975, toSun) * 3.0 + pow(toSun, 800.0) * 2.0 + pow(toSun, 12.0) * 0.25);
    return c;
})";

constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 outColour;
uniform mat4 uInvViewProj;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    outColour = vec4(skyColour(dir), 1.0);
})";

constexpr const char* kMeshVertex = R"(#version 330 core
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

constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec4 vLight;
in vec4 vColour;
out vec4 outColour;
uniform vec4 uColor;
uniform int uPattern;      // 0 plain, 1 noise, 2 stripes, 3 bricks, 4 checker, 5 windows, 6 water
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
uniform int uShadows;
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
    if (uPattern == 1) return 1.0 - uContrast * (0.65 * noise(q) + 0.35 * noise(q * 3.7));
    if (uPattern == 2) {
        float grain = noise(vec3(q.x * 0.15, q.y * 4.0, q.z * 0.15));
        float seam = smoothstep(0.0, 0.06, fract(q.y)) * smoothstep(1.0, 0.94, fract(q.y));
        return 1.0 - uContrast * (0.5 * grain + 0.5 * (1.0 - seam));
    }
    if (uPattern == 3) {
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
    if (uPattern == 4) return 1.0 - uContrast * mod(floor(q.x) + floor(q.y) + floor(q.z), 2.0);
    if (uPattern == 5) {
        // Panes in rows on the walls; each pane its own shade, the roofs plain.
        if (abs(n.y) > 0.5) return 1.0;
        float along = abs(n.x) > abs(n.z) ? q.z : q.x;
        float u = fract(along), v = fract(q.y * 0.94);
        float pane = step(0.24, u) * step(u, 0.76) * step(0.3, v) * step(v, 0.8);
        float h = hash(vec3(floor(along), floor(q.y * 0.94), floor(q.x + q.z) * 0.1));
        return 1.0 - pane * uContrast * (0.55 + 0.45 * h);
    }
    return 1.0;
}
// Far away, where a pattern's cells shrink below a pixel, it fades to its average shade instead of
// shimmering.
float pattern(vec3 p, vec3 n) {
    if (uPattern == 0) return 1.0;
    vec3 q = p * uScale;
    float cellsPerPixel = length(fwidth(q));
    float keep = clamp(1.5 - cellsPerPixel * 2.0, 0.0, 1.0);
    float average = 1.0 - uContrast * 0.4;
    return keep > 0.0 ? mix(average, sharpPattern(q, n), keep) : average;
}
float sunShadow(vec3 n, vec3 l) {
    if (uShadows == 0) return 1.0;
    vec3 s = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float bias = max(0.0025 * (1.0 - dot(n, l)), 0.0006);
    float lit = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            lit += texture(uShadowMap, vec3(s.xy + vec2(x, y) * 0.5 * uShadowTexel, s.z - bias));
    return lit * 0.25;
}
// A building's windows, in rows on its walls: as many columns as fit 3.2 m apart, a floor every 3.4 m,
// shop windows on the ground floor; each pane its own shade of glass, framed in stone. Returns the
// pane's share of the pixel (0 on the wall) and its colour in `glass`.
float facadeWindow(vec3 n, out vec3 glass, out float frame) {
    glass = vec3(0.0);
    frame = 0.0;
    if (uFacade.x <= 0.0 || abs(n.y) > 0.5) return 0.0;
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
    if (uPattern == 6 && n.y > 0.5) n = rippled(n);
    vec3 l = -normalize(uSunDir);
    vec3 albedo = uColor.rgb * vColour.rgb * (uPattern == 6 ? 1.0 : pattern(vLocal, n));
    vec3 glass;
    float frame;
    float pane = facadeWindow(n, glass, frame);
    albedo = mix(mix(albedo, vec3(0.78, 0.76, 0.7), frame), glass, pane);
    // Snow lies on what faces up, in drifts.
    if (uSnowCover > 0.0) {
        float cover = uSnowCover * smoothstep(0.55, 0.85, n.y) * (0.85 + 0.15 * noise(vWorld * 0.7));
        albedo = mix(albedo, uSnowColor, cover);
    }
    float lambert = max(dot(n, l), 0.0);
    float shade = lambert > 0.0 ? sunShadow(n, l) : 0.0;
    // The sky lights what faces up more than what faces the ground.
    vec3 ambient = uAmbient * mix(0.55, 1.0, n.y * 0.5 + 0.5);
    vec3 sun = uSunColor * uSunIntensity;
    vec3 toEye = normalize(uCamPos - vWorld);
    float spec = 0.0;
    float shininess = max(uShininess, pane * 0.8);
    if (shininess > 0.0) spec = pow(max(dot(n, normalize(l + toEye)), 0.0), mix(8.0, 96.0, shininess)) * shininess;
    vec3 c = albedo * (ambient + sun * lambert * shade) + sun * spec * shade * 0.5;
    if (uPattern == 6 && n.y > 0.5) {
        float facing = max(dot(n, toEye), 0.0);
        float fresnel = 0.12 + 0.78 * pow(1.0 - facing, 4.0);
        c = mix(c, skyColour(reflect(-toEye, n)) * mix(vec3(1.0), uColor.rgb * 2.2, 0.35), fresnel);
    }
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
constexpr const char* kBackdropFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec4 vLight;
in vec4 vColour;
out vec4 outColour;
uniform vec4 uColor;
uniform int uPattern;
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
    if (uPattern == 5 && abs(n.y) < 0.5) {
        vec3 q = vLocal * uScale;
        float along = abs(n.x) > abs(n.z) ? q.z : q.x;
        float u = fract(along), v = fract(q.y * 0.94);
        float pane = step(0.24, u) * step(u, 0.76) * step(0.3, v) * step(v, 0.8);
        float h = fract(sin(dot(floor(vec2(along, q.y * 0.94)), vec2(12.9898, 78.233))) * 43758.5453);
        float keep = clamp(1.5 - length(fwidth(q)) * 2.0, 0.0, 1.0);
        albedo *= mix(1.0 - uContrast * 0.4, 1.0 - pane * uContrast * (0.55 + 0.45 * h), keep);
    }
    if (uSnowCover > 0.0 && uPattern != 6) albedo = mix(albedo, uSnowColor, uSnowCover * smoothstep(0.55, 0.85, n.y));
    vec3 c = albedo * (uAmbient * mix(0.55, 1.0, n.y * 0.5 + 0.5) + uSunColor * uSunIntensity * max(dot(n, l), 0.0));
    vec3 toEye = normalize(uCamPos - vWorld);
    if (uPattern == 6 && n.y > 0.5) {
        vec3 r = reflect(-toEye, n);
        float fresnel = 0.12 + 0.78 * pow(1.0 - max(dot(n, toEye), 0.0), 4.0);
        c = mix(c, mix(uHorizon, uZenith, clamp(r.y, 0.0, 1.0)), fresnel);
    }
    if (uFog != 0) c = mix(c, uFogColor, clamp((length(vWorld - uCamPos) - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0));
    outColour = vec4(c, uColor.a);
})";

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); })";

constexpr const char* kDepthFragment = R"(#version 330 core
void main() {})";

// Camera-facing sprites (particles, flashes) and beams (tracers), one instance each. A sprite has
// a == b; a beam is a quad from a to b, turned to face the camera.
constexpr const char* kSpriteVertex = R"(#version 330 core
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

constexpr const char* kSpriteFragment = R"(#version 330 core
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

std::string withSky(const char* body) { return std::string("#version 330 core\n") + kSkyFunction + body; }

// The mesh fragment shader shares the sky's function: water mirrors the sky.
std::string meshFragmentSource() { return withSky(kMeshFragment); }

struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    Vec3 centre{0};  // a sphere round the mesh, to leave out what the view cannot see
    float radius = 0;
};

// The six planes of a view's box (a, b, c, d: a x + b y + c z + d >= 0 inside).
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-6f);
    }
    bool sees(const Vec3& centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

struct SpriteInstance {
    Vec4 from;  // xyz, half width
    Vec3 to;
    Vec4 colour;
};

// One shape to draw this frame.
struct DrawItem {
    const GpuMesh* mesh;
    Mat4 model;
    Vec4 colour;
    const MaterialTexture* material;
    float depth;  // from the camera, for sorting the see-through ones
    bool posed;
    bool castShadows;
    Vec3 centre;  // of the sphere round it, world space
    float radius;
    Vec3 facade;  // ShapeRenderer::facadeBox
};

int patternIndex(MaterialPattern p) {
    switch (p) {
    case MaterialPattern::Plain: return 0;
    case MaterialPattern::Noise: return 1;
    case MaterialPattern::Stripes: return 2;
    case MaterialPattern::Bricks: return 3;
    case MaterialPattern::Checker: return 4;
    case MaterialPattern::Windows: return 5;
    case MaterialPattern::Water: return 6;
    }
    return 0;
}

// The character whose pose bends this object: the nearest object at or above it holding an Animator.
const Animator* poseOwner(const GameObject& obj, const GameObject*& root) {
    for (const GameObject* o = &obj; o; o = o->parent())
        if (const Animator* a = o->getComponent<Animator>()) {
            root = o;
            return a->controller() ? a : nullptr;
        }
    return nullptr;
}

// The region of a character's part: its own name's, else the nearest named part's above it (a helmet
// on the head, a boot on a leg), else the one its height gives.
BodyRegion drawnRegion(const GameObject& part, const GameObject& root, float rootLocalHeight) {
    for (const GameObject* o = &part; o && o != &root; o = o->parent())
        if (BodyRegion named = namedBodyRegion(o->name, o->tag); named != BodyRegion::Other) return named;
    return bodyRegionOf(part.name, part.tag, rootLocalHeight, 1.8f);
}

}  // namespace

struct SceneRenderer::Gpu {
    GlProgram sky{"sky", kSkyVertex, withSky(kSkyFragment)};
    GlProgram mesh{"mesh", kMeshVertex, meshFragmentSource()};
    GlProgram backdrop{"backdrop", kMeshVertex, withSky(kBackdropFragment)};
    GlProgram depth{"shadow", kDepthVertex, kDepthFragment};
    GlProgram sprite{"sprite", kSpriteVertex, kSpriteFragment};
    GLuint emptyVao = 0;
    GLuint spriteVao = 0, cornerVbo = 0, instanceVbo = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::vector<SpriteInstance> sprites;
    std::vector<SpriteInstance> beams;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> scenery;  // round the world: drawn with `backdrop`
    std::vector<DrawItem> clear;
    std::vector<DrawItem> held;  // the view model's, drawn last over everything

    Gpu() {
        glGenVertexArrays(1, &emptyVao);

        const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        glGenVertexArrays(1, &spriteVao);
        glBindVertexArray(spriteVao);
        glGenBuffers(1, &cornerVbo);
        glBindBuffer(GL_ARRAY_BUFFER, cornerVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glGenBuffers(1, &instanceVbo);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const GLsizei stride = sizeof(SpriteInstance);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteInstance, from)));
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteInstance, to)));
        glVertexAttribDivisor(2, 1);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteInstance, colour)));
        glVertexAttribDivisor(3, 1);
        glBindVertexArray(0);

        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    ~Gpu() {
        for (auto& [key, m] : meshes) release(m);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteBuffers(1, &cornerVbo);
        glDeleteBuffers(1, &instanceVbo);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTex);
    }

    static void release(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }

    // The GL copy of a mesh, made on first sight. A mesh freed since and another one made at the same
    // address are told apart by the weak pointer.
    const GpuMesh* upload(const std::shared_ptr<const Mesh>& source) {
        const Mesh& m = *source;
        auto it = meshes.find(&m);
        if (it != meshes.end()) {
            if (it->second.source.lock() == source) return &it->second;
            release(it->second);
            meshes.erase(it);
        }
        if (m.indices.empty() || m.normals.size() != m.positions.size()) return nullptr;
        GpuMesh g;
        g.source = source;
        g.indexCount = GLsizei(m.indices.size());
        Vec3 lo(1e30f), hi(-1e30f);
        for (const Vec3& p : m.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        g.centre = (lo + hi) * 0.5f;
        g.radius = glm::length(hi - lo) * 0.5f;
        const bool coloured = m.hasColors();
        const int stride = coloured ? 10 : 6;
        std::vector<float> interleaved;
        interleaved.reserve(m.positions.size() * size_t(stride));
        for (size_t i = 0; i < m.positions.size(); ++i) {
            const Vec3 p = m.positions[i], n = m.normals[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
            if (coloured) {
                const Vec4 c = m.colors[i];
                interleaved.insert(interleaved.end(), {c.x, c.y, c.z, c.w});
            }
        }
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &g.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                     GL_STATIC_DRAW);
        const GLsizei bytes = GLsizei(stride * sizeof(float));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, bytes, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(3 * sizeof(float)));
        if (coloured) {
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(6 * sizeof(float)));
        }
        glBindVertexArray(0);
        return &(meshes[&m] = g);
    }

    // Meshes no shape holds any more leave the GPU.
    void forgetFreedMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();)
            if (it->second.source.expired()) {
                release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
    }

    void useMesh(const SceneRenderer::Pass& pass) const;
    // One shape with the mesh program in use and its frame's uniforms set.
    void drawItem(const DrawItem& item, SceneDrawStats& stats) const {
        mesh.set("uModel", item.model);
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(mesh.location("uNormalMat"), 1, GL_FALSE, &normalMat[0][0]);
        mesh.set("uColor", item.colour);
        mesh.set("uFacade", item.facade);
        mesh.set("uPattern", patternIndex(item.material->pattern));
        mesh.set("uScale", item.material->scale);
        mesh.set("uContrast", item.material->contrast);
        mesh.set("uShininess", item.material->shininess);
        mesh.set("uEmissive", item.material->emissive);
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.shapes;
        if (item.posed) ++stats.posedShapes;
    }

    void drawSprites(const std::vector<SpriteInstance>& list, bool beam) {
        if (list.empty()) return;
        sprite.set("uBeam", beam ? 1 : 0);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(SpriteInstance)), list.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(list.size()));
        glBindVertexArray(0);
    }
};

SceneRenderer::SceneRenderer() : gpu_(std::make_unique<Gpu>()) {}
SceneRenderer::~SceneRenderer() = default;

// What every pass of one draw reads.
struct SceneRenderer::Pass {
    const RenderView& view;
    const RenderSettings& settings;
    Vec3 sunDir;
    Mat4 viewProj;
    float time = 0;         // seconds, for what moves by itself (ripples, clouds)
    Mat4 lightViewProj{1};  // set by the shadow pass
    float fogStart = 0, fogEnd = 0;  // the settings' fog, closed in to the draw distance
    float drawDistance = 0;          // how far the view reaches (the far plane)
    bool shadows = false;   // whether the shadow pass drew the sun's map
};

namespace {

// The sky's uniforms, shared by the sky and the water that mirrors it.
void setSkyUniforms(const GlProgram& program, const RenderSettings& settings, const Vec3& sunDir, float time) {
    const float drift = time * settings.cloudDrift;
    program.set("uZenith", settings.skyZenithColor);
    program.set("uHorizon", settings.skyHorizonColor);
    program.set("uGround", settings.groundColor);
    program.set("uSunDir", sunDir);
    program.set("uSunColor", settings.sunColor);
    program.set("uSunIntensity", settings.sunIntensity);
    program.set("uCloudCover", std::clamp(settings.cloudCover, 0.f, 1.f));
    program.set("uCloudOffset", Vec2(drift / 900.f, drift / 2300.f));
}

}  // namespace

void SceneRenderer::draw(Application& app, const RenderView& view) {
    stats_ = {};
    const RenderSettings& settings = app.runState<RenderSettings>();
    const Vec3 sunDir = glm::length(settings.sunDirection) > 0 ? glm::normalize(settings.sunDirection) : Vec3(0, -1, 0);
    Pass pass{view, settings, sunDir, view.hasCamera ? view.viewProjection : Mat4(1)};
    pass.time = float(std::fmod(app.time().time, 3600.0));
    // The draw distance pulls the far plane in; the fog closes in ahead of it so nothing pops.
    const float farthest = std::min(view.farClip, std::max(settings.drawDistance, view.nearClip + 1));
    pass.drawDistance = farthest;
    pass.fogEnd = std::min(settings.fogEnd, farthest * 0.95f);
    pass.fogStart = std::min(settings.fogStart, pass.fogEnd * 0.6f);
    if (view.hasCamera && farthest < view.farClip) {
        const float aspect = view.windowSize.y > 0 ? view.windowSize.x / view.windowSize.y : 1.f;
        pass.viewProj = glm::perspective(glm::radians(view.fieldOfView), aspect, view.nearClip, farthest) * view.view;
    }

    glClearColor(settings.skyHorizonColor.x, settings.skyHorizonColor.y, settings.skyHorizonColor.z, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!view.hasCamera) return;

    collectShapes(app, pass);
    drawShadowMap(pass);
    drawShapes(pass);
    drawScenery(pass);
    drawSky(pass);
    drawSeeThrough(pass);
    collectSprites(app, pass);
    drawSprites(pass);
    drawHeld(app, pass);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
    gpu_->forgetFreedMeshes();
}

// Every active, enabled shape, bent into its character's pose: the opaque ones, and the see-through ones
// sorted far to near.
void SceneRenderer::collectShapes(Application& app, const Pass& pass) {
    Gpu& g = *gpu_;
    const RenderView& view = pass.view;
    g.opaque.clear();
    g.scenery.clear();
    g.clear.clear();
    g.held.clear();
    // The items point at their material until the frame is drawn: the plain one lives as long.
    static const MaterialTexture plain;
    app.forEachActive([&](GameObject& obj) {
        for (ShapeRenderer* shape : obj.getComponents<ShapeRenderer>()) {
            if (!shape->enabled() || !shape->mesh || shape->color.w <= 0) continue;
            const GpuMesh* mesh = g.upload(shape->mesh);
            if (!mesh) continue;
            Mat4 model = obj.transform().localToWorld();
            const GameObject* root = nullptr;
            bool posed = false;
            if (const Animator* animator = poseOwner(obj, root); animator && root != &obj) {
                const CharacterPose pose = poseFor(*animator);
                const Mat4 rootWorld = root->transform().localToWorld();
                const Mat4 inRoot = root->transform().worldToLocal() * model;
                const float height = inRoot[3].y;
                const BodyRegion region = drawnRegion(obj, *root, height);
                model = rootWorld * poseMatrix(pose, region) * inRoot;
                posed = true;
            }
            auto found = pass.settings.materials.find(shape->material);
            const MaterialTexture* material = found != pass.settings.materials.end() ? &found->second : &plain;
            const float depth = glm::dot(Vec3(model[3]) - view.cameraPosition, view.forward());
            const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
            // A posed part may swing out of its rest sphere: a little room for that.
            const float radius = mesh->radius * scale + (posed ? 1.f : 0.f);
            DrawItem item{mesh, model, tintedColor(shape->color, *material), material, depth, posed, shape->castShadows,
                          Vec3(model * Vec4(mesh->centre, 1)), radius, shape->facadeBox};
            // Detail beyond its share of the draw distance is left out.
            if (shape->reach < 1 && glm::distance(item.centre, view.cameraPosition) - radius > shape->reach * pass.drawDistance)
                continue;
            const bool backdrop = shape->scenery;
            if (obj.layer == kViewModelLayer)
                g.held.push_back(item);
            else
                (shape->color.w < 1 ? g.clear : backdrop ? g.scenery : g.opaque).push_back(item);
        }
        return true;
    });
    std::sort(g.clear.begin(), g.clear.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    // Opaque shapes nearest first, so what lies behind a near wall fails the depth test before it is
    // shaded; the scenery round the world comes after them, with its own cheaper shading.
    auto nearestFirst = [](const DrawItem& a, const DrawItem& b) { return a.depth - a.radius < b.depth - b.radius; };
    std::sort(g.opaque.begin(), g.opaque.end(), nearestFirst);
    std::sort(g.scenery.begin(), g.scenery.end(), nearestFirst);
}

// The sun's shadow map: the depth of the opaque shapes that cast shadows, seen from the sun, over a
// square around what the camera looks at.
void SceneRenderer::drawShadowMap(Pass& pass) {
    Gpu& g = *gpu_;
    const RenderView& view = pass.view;
    pass.shadows = pass.settings.shadows && pass.settings.sunIntensity > 0;
    if (!pass.shadows) return;
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);

    Vec3 ahead = view.forward();
    ahead.y = 0;
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec3(0, 0, 1);
    const Vec3 centre = view.cameraPosition + ahead * kShadowAhead;
    const Vec3 up = std::abs(pass.sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 lightView = glm::lookAt(centre - pass.sunDir * 300.f, centre, up);
    pass.lightViewProj = glm::ortho(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1.f, 700.f) * lightView;
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    g.depth.use();
    g.depth.set("uLightViewProj", pass.lightViewProj);
    const Frustum sunView(pass.lightViewProj);
    for (const DrawItem& item : g.opaque) {
        if (!item.castShadows || !sunView.sees(item.centre, item.radius)) continue;
        g.depth.set("uModel", item.model);
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    stats_.shadows = true;
}

// The mesh program, set for this draw.
void SceneRenderer::Gpu::useMesh(const Pass& pass) const {
    const RenderSettings& settings = pass.settings;
    mesh.use();
    glVertexAttrib4f(2, 1, 1, 1, 1);  // what a mesh without colours reads
    mesh.set("uViewProj", pass.viewProj);
    mesh.set("uLightViewProj", pass.lightViewProj);
    mesh.set("uAmbient", settings.ambientColor * settings.ambientIntensity);
    mesh.set("uCamPos", pass.view.cameraPosition);
    mesh.set("uFog", settings.fog ? 1 : 0);
    mesh.set("uFogColor", settings.fogColor);
    mesh.set("uFogStart", pass.fogStart);
    mesh.set("uFogEnd", pass.fogEnd);
    mesh.set("uShadows", pass.shadows ? 1 : 0);
    mesh.set("uShadowTexel", 1.f / kShadowMapSize);
    mesh.set("uSnowCover", settings.snowCover);
    mesh.set("uSnowColor", settings.snowColor);
    mesh.set("uShadowMap", 0);
    mesh.set("uTime", pass.time);
    setSkyUniforms(mesh, settings, pass.sunDir, pass.time);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
}

// The opaque shapes, lit and shadowed, nearest first.
void SceneRenderer::drawShapes(const Pass& pass) {
    Gpu& g = *gpu_;
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Triangles face out by cross(b - a, c - a) in the game's left-handed axes, which the camera's
    // mirror turns into clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    g.useMesh(pass);
    const Frustum view(pass.viewProj);
    for (const DrawItem& item : g.opaque) {
        if (view.sees(item.centre, item.radius))
            g.drawItem(item, stats_);
        else
            ++stats_.culledShapes;
    }
}

// The scenery round the world (the land beyond, the skyline): behind the rest, in the cheaper program.
void SceneRenderer::drawScenery(const Pass& pass) {
    Gpu& g = *gpu_;
    if (g.scenery.empty()) return;
    const RenderSettings& settings = pass.settings;
    const GlProgram& b = g.backdrop;
    b.use();
    b.set("uViewProj", pass.viewProj);
    b.set("uAmbient", settings.ambientColor * settings.ambientIntensity);
    b.set("uCamPos", pass.view.cameraPosition);
    b.set("uFog", settings.fog ? 1 : 0);
    b.set("uFogColor", settings.fogColor);
    b.set("uFogStart", pass.fogStart);
    b.set("uFogEnd", pass.fogEnd);
    b.set("uSnowCover", settings.snowCover);
    b.set("uSnowColor", settings.snowColor);
    setSkyUniforms(b, settings, pass.sunDir, pass.time);
    const Frustum view(pass.viewProj);
    for (const DrawItem& item : g.scenery) {
        if (!view.sees(item.centre, item.radius)) continue;
        b.set("uModel", item.model);
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(b.location("uNormalMat"), 1, GL_FALSE, &normalMat[0][0]);
        b.set("uColor", item.colour);
        b.set("uPattern", patternIndex(item.material->pattern));
        b.set("uScale", item.material->scale);
        b.set("uContrast", item.material->contrast);
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.shapes;
    }
}

// The sky where no shape covers it: one triangle on the far plane, so only the pixels left pay for it.
void SceneRenderer::drawSky(const Pass& pass) {
    Gpu& g = *gpu_;
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    g.sky.use();
    g.sky.set("uInvViewProj", glm::inverse(pass.viewProj));
    setSkyUniforms(g.sky, pass.settings, pass.sunDir, pass.time);
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
}

// The see-through shapes over the rest, farthest first.
void SceneRenderer::drawSeeThrough(const Pass& pass) {
    Gpu& g = *gpu_;
    if (g.clear.empty()) return;
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    g.useMesh(pass);
    const Frustum view(pass.viewProj);
    for (const DrawItem& item : g.clear)
        if (view.sees(item.centre, item.radius)) g.drawItem(item, stats_);
}

// The camera-facing sprites: every particle of the enabled effects, and the muzzle flash and tracers of
// each recent shot.
void SceneRenderer::collectSprites(Application& app, const Pass& pass) {
    Gpu& g = *gpu_;
    const RenderView& view = pass.view;
    g.sprites.clear();
    g.beams.clear();
    for (ParticleEffect* effect : app.findObjectsOfType<ParticleEffect>()) {
        if (!effect->enabled() || effect->particles().empty()) continue;
        const bool local = effect->settings.space == SimulationSpace::Local;
        const Mat4 toWorld = local ? effect->gameObject().transform().localToWorld() : Mat4(1);
        for (const Particle& p : effect->particles()) {
            const Vec3 at = local ? Vec3(toWorld * Vec4(p.position, 1)) : p.position;
            g.sprites.push_back({Vec4(at, p.size * 0.5f), at, p.color});
        }
    }
    stats_.particles = int(g.sprites.size());
    const double now = app.time().time;
    for (const ShotTrail& shot : ShotTrails::of(app).recent()) {
        const float age = float(now - shot.time);
        if (!(age >= 0) || age > std::max(kTracerSeconds, kFlashSeconds)) continue;
        // The flash sits just in front of the view, a little low and to the right, where the muzzle is.
        const Vec3 aim = glm::length(shot.aim) > 0 ? glm::normalize(shot.aim) : view.forward();
        const Vec3 muzzle = shot.origin + aim * 0.9f + view.right() * 0.12f - view.up() * 0.1f;
        // A gun held in view shows its flash on its own muzzle.
        if (age <= kFlashSeconds && !shot.flashInView) {
            const float fade = 1 - age / kFlashSeconds;
            // Through a scope the view is narrowed: the flash shrinks with it rather than filling the lens.
            const float narrowing = std::clamp(view.fieldOfView / 60.f, 0.05f, 1.f);
            g.sprites.push_back({Vec4(muzzle, 0.22f * narrowing), muzzle, Vec4(1, 0.85f, 0.45f, 0.95f * fade)});
            ++stats_.flashes;
        }
        if (age <= kTracerSeconds) {
            const float fade = 1 - age / kTracerSeconds;
            auto addBeam = [&](const Vec3& end) {
                g.beams.push_back({Vec4(muzzle + (end - muzzle) * 0.05f, 0.015f), end, Vec4(1, 0.9f, 0.6f, 0.8f * fade)});
            };
            if (shot.ends.empty())
                addBeam(shot.origin + aim * std::min(shot.range, 400.f));
            else
                for (const Vec3& end : shot.ends) addBeam(end);
        }
    }
    stats_.beams = int(g.beams.size());
}

void SceneRenderer::drawSprites(const Pass& pass) {
    Gpu& g = *gpu_;
    const RenderSettings& settings = pass.settings;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    g.sprite.use();
    g.sprite.set("uViewProj", pass.viewProj);
    g.sprite.set("uCamPos", pass.view.cameraPosition);
    g.sprite.set("uCamRight", pass.view.right());
    g.sprite.set("uCamUp", pass.view.up());
    g.sprite.set("uFog", settings.fog ? 1 : 0);
    g.sprite.set("uFogColor", settings.fogColor);
    g.sprite.set("uFogStart", pass.fogStart);
    g.sprite.set("uFogEnd", pass.fogEnd);
    g.drawSprites(g.sprites, false);
    g.drawSprites(g.beams, true);
}

// What the player holds (the view-model layer): over the scene, after clearing the depth, with the view
// model's own field of view and no fog, so the gun never sinks into a wall and keeps its size through
// any zoom. Its shapes are left out of the shadow map; the sun's shadows still fall on them.
void SceneRenderer::drawHeld(Application& app, const Pass& pass) {
    Gpu& g = *gpu_;
    if (g.held.empty()) return;
    const fps::ViewModel* viewModel = app.findObjectOfType<fps::ViewModel>();
    const float fov = viewModel ? viewModel->fieldOfView : 55.f;
    const RenderView& view = pass.view;
    const float aspect = view.windowSize.y > 0 ? view.windowSize.x / view.windowSize.y : 1.f;
    const Mat4 heldProj = glm::perspective(glm::radians(fov), aspect, 0.01f, 10.f) * view.view;
    std::stable_sort(g.held.begin(), g.held.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.colour.w >= 1 && b.colour.w < 1; });
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    g.mesh.use();
    g.mesh.set("uViewProj", heldProj);
    g.mesh.set("uFog", 0);
    for (const DrawItem& item : g.held) {
        if (item.colour.w < 1) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        g.drawItem(item, stats_);
    }
    stats_.heldShapes = int(g.held.size());
}

}  // namespace eng
