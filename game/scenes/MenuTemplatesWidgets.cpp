#include "game/scenes/MenuTemplatesWidgets.hpp"

namespace game {

namespace {
const eng::ui::Color kButtonColor{0.16f, 0.24f, 0.3f, 1};
const eng::ui::Color kToggleColor{0.12f, 0.18f, 0.22f, 1};
}  // namespace

eng::ui::Button& makeButton(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout,
                            std::string label, int fontSize) {
    auto& box = makeImage(app, std::move(name), parent, layout, kButtonColor);
    makeText(app, "Label", box.gameObject(), Layout::fill(), std::move(label), fontSize).bold = true;
    return box.gameObject().addComponent<eng::ui::Button>();
}

eng::ui::Toggle& makeToggle(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout,
                            std::string label) {
    auto& box = makeImage(app, std::move(name), parent, layout, kToggleColor);
    makeText(app, "Label", box.gameObject(), Layout::fill(), std::move(label), 26);
    return box.gameObject().addComponent<eng::ui::Toggle>();
}

}  // namespace game
