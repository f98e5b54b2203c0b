#pragma once
// The ears of the scene, usually on the camera: 3D sounds are attenuated and panned for this object's
// position and orientation. When several are enabled the most recently enabled one listens; with none,
// the listener stands at the world origin looking down +z.

#include "engine/core/Component.hpp"

namespace eng {

class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
