/*
 * Builds the menu's pressable controls by layering: a coloured image, a text child named "Label",
 * then the button or toggle component on the image's own object. The back button is an ordinary
 * button with an icon added. The name "Label" ties the parts together, since the icon step looks
 * the text up by it to make room. Currency icons are separate: they are entries in the
 * application's icon table, keyed by sprite name.
 */
#include "game/scenes/MenuTemplatesWidgets.hpp"

#include "engine/render/IconSprites.hpp"
#include "engine/render/ScreenItems.hpp"

namespace game {

namespace {
const eng::ui::Color kButtonColor{0.16f, 0.24f, 0.3f, 1};
const eng::ui::Color kToggleColor{0.12f, 0.18f, 0.22f, 1};
const eng::ui::Color kIconColor{1, 0.82f, 0.42f, 1};
}  // namespace

eng::ui::Button& makeButton(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout,
                            std::string label, int fontSize) {
    auto& box = makeImage(app, std::move(name), parent, layout, kButtonColor);
    makeText(app, "Label", box.gameObject(), Layout::fill(), std::move(label), fontSize).bold = true;
    return box.gameObject().addComponent<eng::ui::Button>();
}

// Call it once per button: a second call would add another icon and narrow the label again.
void addButtonIcon(eng::Application& app, eng::ui::Button& button, std::string_view icon) {
    eng::GameObject& box = button.gameObject();
    const auto* boxRect = box.getComponent<eng::ui::RectTransform>();
    const float height = boxRect ? boxRect->sizeDelta.y : 60;
    // Sizes follow the button's height: at 60 high the icon is 33.6 square with a margin of 18.
    const float side = height * 0.56f, margin = height * 0.3f;
    auto& image = makeImage(app, "Icon", box, Layout::anchored({0, 0.5f}, {margin, 0}, {side, side}), kIconColor);
    image.sprite = std::string(eng::kIconSpritePrefix) + std::string(icon);
    image.raycastTarget = false;  // a press on the icon is a press on the button
    if (eng::Transform* label = box.transform().find("Label"))
        if (auto* rect = label->gameObject().getComponent<eng::ui::RectTransform>()) {
            // For that button `room` is 33.6 + 10.8 = 44.4: the label loses 44.4 of width and
            // shifts right by half, 22.2, so its right edge stays put.
            const float room = side + margin * 0.6f;
            rect->sizeDelta.x -= room;
            rect->anchoredPosition.x += room * 0.5f;
        }
}

eng::ui::Button& makeBackButton(eng::Application& app, std::string name, eng::GameObject& parent) {
    auto& button = makeButton(app, std::move(name), parent, Layout::anchored({0, 1}, {30, -30}, {180, 60}), "BACK");
    addButtonIcon(app, button, "back");
    return button;
}

void registerCurrencyIcons(eng::Application& app) {
    // Entries are assigned by key, so registering again just replaces them.
    auto& icons = eng::IconSprites::of(app).bySprite;
    icons["cashIcon"] = {"coin", {0.45f, 0.86f, 0.45f, 1}};
    icons["goldIcon"] = {"coin", {1, 0.8f, 0.26f, 1}};
}

eng::ui::Toggle& makeToggle(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout,
                            std::string label) {
    auto& box = makeImage(app, std::move(name), parent, layout, kToggleColor);
    makeText(app, "Label", box.gameObject(), Layout::fill(), std::move(label), 26);
    return box.gameObject().addComponent<eng::ui::Toggle>();
}

}  // namespace game
