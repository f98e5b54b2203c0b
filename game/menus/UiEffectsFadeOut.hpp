#pragma once
// Fades a panel's canvas group by `speed` alpha per second (signed: negative fades out). Each switch
// that is set moves the alpha by that amount, so with both set it moves twice as fast. The canvas
// group clamps alpha to 0..1.

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

class FadeOut : public eng::Component {
public:
    bool fadeOut = false;
    bool fadeIn = false;
    float speed = 0;
    eng::Ref<eng::ui::CanvasGroup> cg;  // the group on the same object, found at start

    void Start() override;
    void Update() override;
};

}  // namespace game
