/*
 * Builds the camera's matrices and maps world points through them to window pixels. sceneView()
 * picks a camera with viewCamera(), passes its pose and lens to makeRenderView(), then fills in
 * the blur and redraw rate, which makeRenderView() leaves at their defaults. mayShowAgain()
 * compares two such views.
 */
#include "engine/render/RenderView.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/render/MotionBlur.hpp"

namespace eng {

std::optional<RenderView::ScreenPoint> RenderView::worldToScreen(const Vec3& world) const {
    const Vec4 clip = viewProjection * Vec4(world, 1);
    // Under a perspective projection clip.w is the distance along the view, so this drops points
    // behind the camera and keeps the divisions below away from zero.
    if (clip.w < nearClip) return std::nullopt;
    const Vec2 ndc{clip.x / clip.w, clip.y / clip.w};
    // Normalised y points up while pixels run down, hence the flip: at 1280 x 720, (0.5, 0.5)
    // becomes pixel (960, 180).
    return ScreenPoint{{(ndc.x * 0.5f + 0.5f) * windowSize.x, (0.5f - ndc.y * 0.5f) * windowSize.y}, clip.w};
}

float RenderView::pixelsPerUnitAt(float depth) const {
    if (depth <= 0) return 0;
    // The view is 2 * depth * tan(half the angle) units high here: 720 pixels, 90 degrees and
    // depth 10 give 36 pixels per unit.
    return windowSize.y / (2 * depth * std::tan(glm::radians(fieldOfView) * 0.5f));
}

RenderView makeRenderView(Vec2 windowSize, const Vec3& position, const Quat& rotation, float fieldOfView,
                          float nearClip, float farClip) {
    RenderView v;
    v.windowSize = windowSize;
    v.hasCamera = true;
    v.cameraPosition = position;
    v.cameraRotation = glm::normalize(rotation);
    v.fieldOfView = std::clamp(fieldOfView, 0.1f, 179.f);
    v.nearClip = nearClip > 0 ? nearClip : 0.01f;
    v.farClip = farClip > v.nearClip ? farClip : v.nearClip + 1;
    // The game's +z forward becomes the camera's -z; x and y keep their sense.
    const Vec3 r = v.right(), u = v.up(), f = v.forward();
    Mat4 view(1);
    // glm stores columns, so each line fills one: the matrix's rows are right, up and minus
    // forward, and the last column brings the camera to the origin.
    view[0] = {r.x, u.x, -f.x, 0};
    view[1] = {r.y, u.y, -f.y, 0};
    view[2] = {r.z, u.z, -f.z, 0};
    view[3] = {-glm::dot(r, position), -glm::dot(u, position), glm::dot(f, position), 1};
    v.view = view;
    // A window with no size (minimised) keeps a square aspect rather than dividing by zero.
    const float aspect = windowSize.x > 0 && windowSize.y > 0 ? windowSize.x / windowSize.y : 1.f;
    v.projection = glm::perspective(glm::radians(v.fieldOfView), aspect, v.nearClip, v.farClip);
    v.viewProjection = v.projection * v.view;
    return v;
}

bool mayShowAgain(const RenderView& drawn, int framesAgo, const RenderView& now) {
    constexpr float kMostMetres = 0.5f;
    constexpr float kLeastCosine = 0.99985f;  // about a degree of turn
    // With redrawEvery 3, a picture one frame old passes and one two frames old does not.
    if (now.redrawEvery <= 1 || framesAgo + 1 >= now.redrawEvery) return false;
    if (!drawn.hasCamera || !now.hasCamera || drawn.windowSize != now.windowSize) return false;
    if (std::abs(drawn.fieldOfView - now.fieldOfView) > 0.01f) return false;
    // Up is compared as well because a roll about the line of sight leaves forward unchanged.
    return glm::length(drawn.cameraPosition - now.cameraPosition) <= kMostMetres &&
           glm::dot(drawn.forward(), now.forward()) >= kLeastCosine && glm::dot(drawn.up(), now.up()) >= kLeastCosine;
}

const fps::PlayerCamera* viewCamera(const Application& app) {
    const fps::PlayerCamera* best = nullptr;
    for (const fps::PlayerCamera* camera : app.findObjectsOfType<fps::PlayerCamera>())
        if (camera->isActiveAndEnabled() && (!best || camera->depth > best->depth)) best = camera;
    return best;
}

RenderView sceneView(const Application& app, Vec2 windowSize) {
    if (const fps::PlayerCamera* camera = viewCamera(app)) {
        const Transform& t = camera->gameObject().transform();
        RenderView v = makeRenderView(windowSize, t.position(), t.rotation(), camera->fieldOfView, camera->nearClip,
                                      camera->farClip);
        const auto* blur = camera->gameObject().getComponent<MotionBlur>();
        if (blur && blur->isActiveAndEnabled()) v.motionBlur = std::clamp(blur->amount, 0.f, MotionBlur::kMostKept);
        v.redrawEvery = camera->redrawEvery;
        return v;
    }
    RenderView none;
    none.windowSize = windowSize;
    return none;
}

}  // namespace eng
