/*
 * Builds a menu button whose press steps the bullet camera setting, with the setting linked to the
 * button's own label.
 */
#include "game/scenes/BulletCamSettingButton.hpp"

#include "game/menus/BulletCamButton.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"

namespace game {

eng::ui::Button& addBulletCamButton(eng::Application& app, eng::GameObject& parent, const Layout& layout) {
    eng::ui::Button& button = makeButton(app, "BulletCam", parent, layout, "BULLET CAM", 22);
    auto& setting = button.gameObject().addComponent<BulletCamButton>();
    // Without a child named Label the setting's label is left unassigned.
    if (eng::Transform* label = button.gameObject().transform().find("Label"))
        setting.label = label->gameObject().getComponent<eng::ui::Text>();
    button.onClick.addListener(setting, &BulletCamButton::next);
    return button;
}

}  // namespace game
