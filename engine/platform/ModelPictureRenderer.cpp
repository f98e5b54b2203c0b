/*
 * Renders a 3D model into a texture with a clear background and keeps the result for the next
 * request. texture() looks in the cache and calls draw() only on a miss. draw() fits a parallel
 * camera round the model's bounding box, uploads, draws and frees each part in turn, then builds
 * mipmaps. The framebuffer and depth buffer last for one draw, while the textures belong to the
 * renderer until its destructor deletes them, so callers must not delete them or use them
 * afterwards.
 */
#include "engine/platform/ModelPictureRenderer.hpp"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

namespace {

// Pictures are drawn this many times larger and filtered down, for smooth edges on any driver.
constexpr int kSupersample = 2;

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
out vec3 vNormal;
void main() {
    vNormal = uNormalMat * aNormal;
    gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
})";

// A key light from the upper left in front, a cool fill from the other side and a rim from behind, so
// dark guns still show their shapes.
constexpr const char* kFragment = R"(#version 330 core
in vec3 vNormal;
out vec4 outColour;
uniform vec4 uColor;
uniform float uShininess;
uniform vec3 uKey;
uniform vec3 uFill;
uniform vec3 uRim;
uniform vec3 uToEye;
void main() {
    // The parallel view mirrors the game's left-handed axes, so the facing flag is turned round: the
    // models' normals point out, and are used as they are.
    vec3 n = normalize(vNormal);
    float key = max(dot(n, uKey), 0.0);
    float fill = max(dot(n, uFill), 0.0);
    float rim = pow(1.0 - max(dot(n, uToEye), 0.0), 3.0) * max(dot(n, uRim) + 0.5, 0.0);
    vec3 c = uColor.rgb * (0.38 + 0.85 * key + 0.3 * fill * vec3(0.85, 0.92, 1.0)) + vec3(0.22) * rim;
    float spec = pow(max(dot(n, normalize(uKey + uToEye)), 0.0), mix(8.0, 64.0, uShininess)) * uShininess;
    c += vec3(0.55) * spec;
    outColour = vec4(c, 1.0);
})";

// GL names of one part's buffers; they have no destructor, so each `upload` needs a matching
// `release`.
struct GpuPart {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
};

// Interleaves position and normal, six floats to a vertex. It reads a normal for every position,
// so the caller must first check that there are as many.
GpuPart upload(const Mesh& m) {
    GpuPart g;
    std::vector<float> data;
    data.reserve(m.positions.size() * 6);
    for (size_t i = 0; i < m.positions.size(); ++i)
        data.insert(data.end(), {m.positions[i].x, m.positions[i].y, m.positions[i].z, m.normals[i].x,
                                 m.normals[i].y, m.normals[i].z});
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    // The vertex array records this binding, so it has to be made while the array is bound;
    // drawing then needs the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    // Normals start 12 bytes into each 24 byte vertex, behind the three position floats.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    g.count = GLsizei(m.indices.size());
    return g;
}

void release(GpuPart& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
}

// A material's shine, as the scene's materials have it.
float shininessOf(const std::string& material) {
    // The shader uses this twice, for the highlight's tightness and its strength: 0.7 gives an
    // exponent of 8 + 56 * 0.7 = 47.2 and a highlight scaled by 0.7.
    if (material == "metal") return 0.7f;
    if (material == "glass") return 1.f;
    if (material == "rubber" || material == "skin") return 0.12f;
    return 0.05f;
}

}  // namespace

ModelPictureRenderer::ModelPictureRenderer() : program_("model picture", kVertex, kFragment) {}

ModelPictureRenderer::~ModelPictureRenderer() {
    for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture);
}

GLuint ModelPictureRenderer::texture(const std::string& sprite, const ModelPicture& picture, int width, int height) {
    if (!picture.model || width <= 0 || height <= 0) return 0;
    // The view angles are not in the key, so one sprite name with one model must stand for one
    // view. Each size gets a texture of its own.
    const Key key{sprite, picture.model.get(), width, height};
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    // The right side runs first, so an exception in `draw` leaves no empty entry behind.
    return textures_[key] = draw(picture, width, height);
}

GLuint ModelPictureRenderer::draw(const ModelPicture& picture, int width, int height) {
    const Model& model = *picture.model;
    // The texture keeps this larger size: a 100 x 50 request makes 200 x 100 pixels, and mipmap
    // level 1 is the 100 x 50 picture.
    const int w = width * kSupersample, h = height * kSupersample;

    // The framebuffer, viewport and program are put back at the end. Other state, such as the
    // depth test, blending and culling, stays as this method leaves it.
    GLint previousFramebuffer = 0, viewport[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);

    GLuint texture = 0, depth = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);

    // The camera looks along its turned +z; the picture is the model's box seen that way, with a margin.
    const Quat turn = eulerToQuat(picture.viewAngles);
    const Vec3 forward = turn * kForward, right = turn * kRight, up = turn * kUp;
    const Model::Bounds bounds = model.bounds();
    // The limits start inside out, so the first corner replaces them all.
    Vec2 low(1e9f), high(-1e9f);
    float nearest = 1e9f, farthest = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of `corner` choose max or min for x, y and z: 5 is binary 101, so max x,
        // min y, max z.
        const Vec3 p{corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                     corner & 4 ? bounds.max.z : bounds.min.z};
        const Vec2 onScreen{glm::dot(p, right), glm::dot(p, up)};
        low = glm::min(low, onScreen);
        high = glm::max(high, onScreen);
        nearest = std::min(nearest, glm::dot(p, forward));
        farthest = std::max(farthest, glm::dot(p, forward));
    }
    // Adds a tenth as margin. The small constant keeps a flat or empty box from giving a zero
    // size, which would break the division below and the projection.
    Vec2 centre = (low + high) * 0.5f, half = (high - low) * 0.5f * 1.1f + Vec2(1e-3f);
    const float aspect = float(width) / float(height);
    // Only the side that is too short grows, so nothing is cropped or stretched. Half sizes of 2 x
    // 1 in a square picture become 2 x 2.
    if (half.x / half.y < aspect)
        half.x = half.y * aspect;
    else
        half.y = half.x / aspect;
    // The game's axes (+x right, +y up, +z ahead) to GL's eye space (looking down -z).
    Mat4 view(1);
    // glm stores columns, so these three lines make rows of right, up and -forward, and the
    // product takes a point's dot product with each. No translation is needed, as the projection's
    // limits are measured along the same axes.
    view[0] = {right.x, up.x, -forward.x, 0};
    view[1] = {right.y, up.y, -forward.y, 0};
    view[2] = {right.z, up.z, -forward.z, 0};
    // Near and far are distances along `forward`, which may be negative here. The extra unit at
    // each end keeps faces on the box's edge from being clipped and gives a flat model some depth.
    const Mat4 projection = glm::ortho(centre.x - half.x, centre.x + half.x, centre.y - half.y, centre.y + half.y,
                                       nearest - 1.f, farthest + 1.f);

    glViewport(0, 0, w, h);
    // Alpha 0 where nothing is drawn; the shader writes 1, so only the model is opaque.
    glClearColor(0, 0, 0, 0);
    // glClear leaves the depth buffer alone while depth writes are masked, so this has to come
    // first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The view mirrors the axes and so reverses the triangles' winding; without culling that does
    // not matter.
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    program_.use();
    program_.set("uViewProj", projection * view);
    // The lights point from the model towards the light and are built from the camera's axes, so
    // the lighting looks the same from every view angle.
    program_.set("uKey", glm::normalize(-right * 0.5f + up * 0.8f - forward * 0.6f));
    program_.set("uFill", glm::normalize(right * 0.8f - up * 0.2f - forward * 0.5f));
    program_.set("uRim", glm::normalize(up * 0.3f + forward));
    program_.set("uToEye", -forward);
    for (const ModelPart& part : model.parts) {
        // Skips parts without triangles and those whose normals do not match their positions,
        // which `upload` relies on.
        if (!part.mesh || part.mesh->indices.empty() || part.mesh->normals.size() != part.mesh->positions.size())
            continue;
        GpuPart gpu = upload(*part.mesh);
        const Mat4 m = part.matrix();
        // The inverse transpose keeps normals at right angles to the surface when a part is scaled
        // unevenly; the shader restores their length.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(m)));
        program_.set("uModel", m);
        glUniformMatrix3fv(program_.location("uNormalMat"), 1, GL_FALSE, &normalMat[0][0]);
        program_.set("uColor", part.color);
        program_.set("uShininess", shininessOf(part.material));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        release(gpu);
    }
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Has to follow the drawing, as the levels are made from the finished picture; the texture's
    // mipmap filter needs them all.
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);

    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glUseProgram(GLuint(previousProgram));
    // Frees only the framebuffer; the texture attached to it lives on.
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth);
    ++drawn_;
    return texture;
}

}  // namespace eng
