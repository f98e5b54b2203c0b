#include "game/menus/UiEffectsFadeOut.hpp"

#include "engine/core/Log.hpp"

namespace game {

void FadeOut::Start() {
    cg = gameObject().getComponent<eng::ui::CanvasGroup>();
    if (!cg) {
        // A set-up fault: say so once, and stop, instead of failing every frame.
        eng::logWarning("FadeOut on \"{}\" finds no canvas group on its object", name());
        setEnabled(false);
    }
}

void FadeOut::Update() {
    if (!cg) return;
    const float step = time().deltaTime * speed;
    if (fadeOut) cg->setAlpha(cg->alpha() + step);
    if (fadeIn) cg->setAlpha(cg->alpha() + step);
}

}  // namespace game
