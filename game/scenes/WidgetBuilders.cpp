/*
 * Builds canvases and widgets in layers: makeImage and makeText each call makeGroup for a child
 * object with its RectTransform placed from a Layout, then add their own component to it and
 * return that component for further set-up.
 */
#include "game/scenes/WidgetBuilders.hpp"

namespace game {

eng::GameObject& makeCanvas(eng::Application& app, std::string name) {
    eng::GameObject& obj = app.createObject(std::move(name));
    obj.addComponent<eng::ui::Canvas>();
    return obj;
}

eng::GameObject& makeGroup(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout) {
    eng::GameObject& obj = app.createObject(std::move(name), &parent);
    auto& rect = obj.addComponent<eng::ui::RectTransform>();
    // A stretched layout uses only the inset, an anchored one only the anchor, position and size;
    // the other fields are ignored.
    if (layout.stretch)
        rect.setFill(layout.inset);
    else
        rect.setAnchored(layout.anchor, layout.position, layout.size);
    return obj;
}

eng::ui::Image& makeImage(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout,
                          eng::ui::Color color) {
    auto& image = makeGroup(app, std::move(name), parent, layout).addComponent<eng::ui::Image>();
    image.color = color;
    return image;
}

eng::ui::Text& makeText(eng::Application& app, std::string name, eng::GameObject& parent, const Layout& layout,
                        std::string text, int fontSize) {
    auto& widget = makeGroup(app, std::move(name), parent, layout).addComponent<eng::ui::Text>();
    widget.text = std::move(text);
    widget.fontSize = fontSize;
    return widget;
}

}  // namespace game
