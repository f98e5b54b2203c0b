#pragma once
// Hides the system cursor when it starts and keeps it locked at the centre of the screen every frame.

#include "engine/core/Component.hpp"

namespace game {

class CursorLockHide : public eng::Component {
public:
    void Start() override;
    void Update() override;
};

}  // namespace game
