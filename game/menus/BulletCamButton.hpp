#pragma once
// The settings panel's bullet-camera button: each press steps the "BulletCam" setting to the next of
// "Off", "LastKill" and "Headshots" and shows it on the button ("BULLET CAM: LAST KILL").

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/state/BulletCamSetting.hpp"

namespace game {

class BulletCamButton : public eng::Component {
public:
    eng::Ref<eng::ui::Text> label;

    static const char* captionOf(BulletCamMode mode);

    void OnEnable() override;
    void next();  // the button's press

private:
    void show();
};

}  // namespace game
