#pragma once
// The player's view: the camera object under the body (its pitch is the look's, its yaw the body's).
// The window draws the scene from this object with `fieldOfView`; the sights narrow it to zoom.
// Another camera of the scene (the bullet camera) takes the window over while it is active, by a
// higher `depth`.

#include "engine/core/Component.hpp"

namespace eng::fps {

class PlayerCamera : public Component {
public:
    float baseFieldOfView = 60;  // degrees, vertical, without zoom
    float fieldOfView = 60;      // degrees, vertical, now
    float nearClip = 0.05f;
    float farClip = 2000;
    int depth = 0;  // among active cameras the window draws from the one with the highest depth
    // The window draws the scene from this camera every this many frames and shows the last drawing
    // in between, while the camera stays near where it was drawn from: for a backdrop that barely
    // moves (the menu's). 1: every frame.
    int redrawEvery = 1;

    // How much nearer things look than without zoom.
    float magnification() const { return fieldOfView > 0 ? baseFieldOfView / fieldOfView : 1; }
};

}  // namespace eng::fps
