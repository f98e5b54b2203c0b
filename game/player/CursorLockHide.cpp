#include "game/player/CursorLockHide.hpp"

#include "engine/core/Application.hpp"
#include "engine/input/InputSystem.hpp"

namespace game {

void CursorLockHide::Start() { eng::InputSystem::of(app()).setCursorVisible(false); }

// Every frame, since anything that frees the cursor (a lost focus, a menu) must not keep it free here.
void CursorLockHide::Update() { eng::InputSystem::of(app()).setCursorLocked(true); }

}  // namespace game
