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
#include "engine/platform/SceneShaders.hpp"
#include "engine/render/ModelPictures.hpp"
#include "engine/render/ShapeRenderer.hpp"

namespace eng {
namespace {

using namespace scene_shaders;

constexpr int kShadowMapSize = 2048;
constexpr float kShadowReach = 70;       // half the side of the square the sun's shadows cover, metres
constexpr float kShadowAhead = 45;       // the square's centre lies this far ahead of the camera
constexpr float kTracerSeconds = 0.09f;  // how long a tracer stays
constexpr float kFlashSeconds = 0.06f;   // how long a muzzle flash stays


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
    GlProgram depth{"shadow", kDepthVertex, kDepthFragment};
    GlProgram sprite{"sprite", kSpriteVertex, kSpriteFragment};
    GLuint emptyVao = 0;
    GLuint spriteVao = 0, cornerVbo = 0, instanceVbo = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    // The mesh and scenery programs' variants by MeshVariant::key, each compiled when a scene first
    // needs it. A variant's shared uniforms are set once for each run of draws (MeshDraws) that uses it.
    struct VariantProgram {
        GlProgram program;
        long setUpFor = -1;  // MeshDraws::number
    };
    using Variants = std::unordered_map<int, VariantProgram>;
    Variants meshPrograms;
    Variants backdropPrograms;
    // The run of mesh or scenery draws under way: what every shape of it shares.
    struct MeshDraws {
        const SceneRenderer::Pass* pass = nullptr;
        Mat4 viewProj{1};
        bool fog = false;
        long number = 0;
        GLuint bound = 0;  // the variant in use
    } meshDraws;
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

        // The plainest variant at once, so that a driver refusing the mesh shader fails here.
        meshPrograms.emplace(MeshVariant{}.key(), VariantProgram{GlProgram("mesh", kMeshVertex, meshFragmentSource({}))});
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

    // Starts a run of mesh draws seen through `viewProj`, fogged or not.
    void beginMeshDraws(const SceneRenderer::Pass& pass, const Mat4& viewProj, bool fog);
    void setMeshUniforms(const GlProgram& mesh) const;
    void setBackdropUniforms(const GlProgram& backdrop) const;

    // The variant of the mesh or the scenery program `item` needs in the current run, in use and set up.
    const GlProgram& meshProgramFor(const DrawItem& item);
    const GlProgram& backdropProgramFor(const DrawItem& item);
    template <class Source, class SetUp>
    const GlProgram& variantFor(Variants& variants, const MeshVariant& variant, const char* name, Source source,
                                SetUp setUp);

    // One shape of the current run of mesh draws.
    void drawItem(const DrawItem& item, SceneDrawStats& stats) {
        const GlProgram& mesh = meshProgramFor(item);
        mesh.set("uModel", item.model);
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(mesh.location("uNormalMat"), 1, GL_FALSE, &normalMat[0][0]);
        mesh.set("uColor", item.colour);
        mesh.set("uFacade", item.facade);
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

void SceneRenderer::Gpu::beginMeshDraws(const Pass& pass, const Mat4& viewProj, bool fog) {
    meshDraws.pass = &pass;
    meshDraws.viewProj = viewProj;
    meshDraws.fog = fog;
    ++meshDraws.number;
    meshDraws.bound = 0;
    glVertexAttrib4f(2, 1, 1, 1, 1);  // what a mesh without colours reads
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
}

// The mesh programs take what the scenery's do, and the shadow map and the time of the water's waves.
void SceneRenderer::Gpu::setMeshUniforms(const GlProgram& mesh) const {
    setBackdropUniforms(mesh);
    const Pass& pass = *meshDraws.pass;
    mesh.set("uLightViewProj", pass.lightViewProj);
    mesh.set("uShadowTexel", 1.f / kShadowMapSize);
    mesh.set("uShadowMap", 0);
    mesh.set("uTime", pass.time);
}

void SceneRenderer::Gpu::setBackdropUniforms(const GlProgram& b) const {
    const Pass& pass = *meshDraws.pass;
    const RenderSettings& settings = pass.settings;
    b.set("uViewProj", meshDraws.viewProj);
    b.set("uAmbient", settings.ambientColor * settings.ambientIntensity);
    b.set("uCamPos", pass.view.cameraPosition);
    b.set("uFog", meshDraws.fog ? 1 : 0);
    b.set("uFogColor", settings.fogColor);
    b.set("uFogStart", pass.fogStart);
    b.set("uFogEnd", pass.fogEnd);
    b.set("uSnowCover", settings.snowCover);
    b.set("uSnowColor", settings.snowColor);
    setSkyUniforms(b, settings, pass.sunDir, pass.time);
}

template <class Source, class SetUp>
const GlProgram& SceneRenderer::Gpu::variantFor(Variants& variants, const MeshVariant& variant, const char* name,
                                                Source source, SetUp setUp) {
    auto found = variants.find(variant.key());
    if (found == variants.end())
        found = variants.emplace(variant.key(), VariantProgram{GlProgram(name, kMeshVertex, source(variant))}).first;
    VariantProgram& chosen = found->second;
    if (meshDraws.bound != chosen.program.id()) {
        chosen.program.use();
        meshDraws.bound = chosen.program.id();
    }
    if (chosen.setUpFor != meshDraws.number) {
        setUp(chosen.program);
        chosen.setUpFor = meshDraws.number;
    }
    return chosen.program;
}

const GlProgram& SceneRenderer::Gpu::meshProgramFor(const DrawItem& item) {
    const Pass& pass = *meshDraws.pass;
    const bool facade = item.facade.x > 0;
    const MeshVariant variant{patternIndex(item.material->pattern), facade, facade || item.material->shininess > 0,
                              pass.shadows, pass.settings.snowCover > 0};
    return variantFor(meshPrograms, variant, "mesh", meshFragmentSource,
                      [this](const GlProgram& p) { setMeshUniforms(p); });
}

const GlProgram& SceneRenderer::Gpu::backdropProgramFor(const DrawItem& item) {
    MeshVariant variant;
    variant.pattern = patternIndex(item.material->pattern);
    variant.snow = meshDraws.pass->settings.snowCover > 0;
    return variantFor(backdropPrograms, variant, "backdrop", backdropFragmentSource,
                      [this](const GlProgram& p) { setBackdropUniforms(p); });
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
    g.beginMeshDraws(pass, pass.viewProj, pass.settings.fog);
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
    g.beginMeshDraws(pass, pass.viewProj, pass.settings.fog);
    const Frustum view(pass.viewProj);
    for (const DrawItem& item : g.scenery) {
        if (!view.sees(item.centre, item.radius)) continue;
        const GlProgram& b = g.backdropProgramFor(item);
        b.set("uModel", item.model);
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(b.location("uNormalMat"), 1, GL_FALSE, &normalMat[0][0]);
        b.set("uColor", item.colour);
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
    g.beginMeshDraws(pass, pass.viewProj, pass.settings.fog);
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
    g.beginMeshDraws(pass, heldProj, false);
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
