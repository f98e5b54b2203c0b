#pragma once
// Where the scene is seen from this frame: the camera's matrices and the window's size in pixels. The
// window's frame loop makes one each frame and hands it to the 3D renderer and to the screens (world-
// space canvases such as the enemies' health bars are placed with `worldToScreen`). Plain data: no GL.

#include <optional>

#include "engine/core/Application.hpp"
#include "engine/core/Math.hpp"

namespace eng {

struct RenderView {
    Vec2 windowSize{1280, 720};  // pixels of the drawable area (Application::screenSize())
    bool hasCamera = false;      // false where the scene holds no camera (the menus): nothing 3D is drawn
    Vec3 cameraPosition{0};
    Quat cameraRotation{1, 0, 0, 0};
    float fieldOfView = 60;      // degrees, vertical
    float nearClip = 0.05f;
    float farClip = 2000;
    Mat4 view{1};                // world to camera (OpenGL convention: the camera looks down its -z)
    Mat4 projection{1};          // camera to clip space, depth -1..1
    Mat4 viewProjection{1};
    float motionBlur = 0;        // share of the previous picture kept in this one (the camera's MotionBlur)
    int redrawEvery = 1;         // the camera's fps::PlayerCamera::redrawEvery

    Vec3 forward() const { return cameraRotation * kForward; }
    Vec3 right() const { return cameraRotation * kRight; }
    Vec3 up() const { return cameraRotation * kUp; }

    // A world point in pixels from the window's top-left corner (y down) and its distance along the
    // view; empty when the point is behind the camera or nearer than the near plane.
    struct ScreenPoint {
        Vec2 pixel;
        float depth;  // world units in front of the camera
    };
    std::optional<ScreenPoint> worldToScreen(const Vec3& world) const;

    // How many pixels one world unit spans at `depth` in front of the camera (for sizing billboards).
    float pixelsPerUnitAt(float depth) const;
};

// Whether the scene drawn from `drawn`, `framesAgo` frames ago, may be shown again instead of drawing
// it from `now`: the camera asks for it (redrawEvery), fewer frames than that have passed, and the
// view has hardly moved or changed (a cut, a zoom or a resize is drawn at once).
bool mayShowAgain(const RenderView& drawn, int framesAgo, const RenderView& now);

// A view from a camera placed at `position` looking along `rotation`'s forward (+z), for a window of
// `windowSize` pixels. The aspect ratio follows the window, so a resize never stretches the picture.
RenderView makeRenderView(Vec2 windowSize, const Vec3& position, const Quat& rotation, float fieldOfView,
                          float nearClip, float farClip);

namespace fps {
class PlayerCamera;
}

// The camera the window draws from: among the active, enabled fps::PlayerCameras of the loaded scene
// and of the objects that survive scene changes, the first with the highest `depth`; null without one.
const fps::PlayerCamera* viewCamera(const Application& app);

// The view of that camera this frame, at its object's world position and rotation, with the blur of its
// object's enabled MotionBlur. Without one, a view with `hasCamera` false and identity matrices.
RenderView sceneView(const Application& app, Vec2 windowSize);

}  // namespace eng
