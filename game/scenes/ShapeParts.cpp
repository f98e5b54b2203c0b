/*
 * Creates the objects that shape-built characters and vehicles consist of: bare parts, parts with
 * a shape renderer, and a small health canvas in world space. The shape helper builds on the part
 * helper, and the canvas hangs on a part as well, so they share one way of naming, parenting and
 * placing.
 */
#include "game/scenes/ShapeParts.hpp"

#include "engine/render/ShapeRenderer.hpp"

namespace game {

namespace {

eng::ui::Image& image(eng::Application& app, std::string name, eng::GameObject& parent, eng::Vec2 position,
                      eng::Vec2 size, const eng::Vec4& color) {
    eng::GameObject& obj = app.createObject(std::move(name), &parent);
    obj.addComponent<eng::ui::RectTransform>().setCentered(position, size);
    auto& img = obj.addComponent<eng::ui::Image>();
    img.color = eng::ui::Color{color.x, color.y, color.z, color.w};
    // The bar and pointer are only for show and must not catch clicks meant for something else.
    img.raycastTarget = false;
    return img;
}

}  // namespace

std::shared_ptr<const eng::Mesh> sharedMesh(eng::Mesh mesh) {
    // Moved into shared, constant storage, so many renderers can use one mesh without copying it.
    return std::make_shared<const eng::Mesh>(std::move(mesh));
}

eng::GameObject& makePart(eng::Application& app, std::string name, eng::GameObject& parent, const eng::Vec3& position) {
    eng::GameObject& obj = app.createObject(std::move(name), &parent);
    obj.transform().setLocalPosition(position);
    return obj;
}

eng::GameObject& makeShape(eng::Application& app, std::string name, eng::GameObject& parent, const eng::Vec3& position,
                           std::shared_ptr<const eng::Mesh> mesh, const eng::Vec4& color, std::string material) {
    eng::GameObject& obj = makePart(app, std::move(name), parent, position);
    obj.addComponent<eng::ShapeRenderer>(std::move(mesh), color, std::move(material));
    return obj;
}

HealthCanvas makeHealthCanvas(eng::Application& app, eng::GameObject& root, float height, float widthScale) {
    HealthCanvas out;
    eng::GameObject& obj = makePart(app, "HealthCanvas", root, {0, height, 0});
    auto& canvas = obj.addComponent<eng::ui::Canvas>();
    canvas.renderMode = eng::ui::RenderMode::WorldSpace;
    // One canvas unit is 0.01 of a world unit. With widthScale 2 the canvas is 1.8 wide in the
    // world, or 180 units, and the bar is 160 units long.
    canvas.worldSize = {0.9f * widthScale, 0.5f};
    out.canvas = &obj;
    // Canvas units: 90 x 50 (wider by widthScale), y down; the bar along the bottom, the pointer above it.
    image(app, "HealthBarBack", obj, {0, 15}, {84 * widthScale, 9}, {0.1f, 0.1f, 0.1f, 0.7f});
    // Made after its backing to lie over it; 80 by 6 within 84 by 9 leaves a dark border.
    out.bar = &image(app, "HealthBar", obj, {0, 15}, {80 * widthScale, 6}, {0.85f, 0.12f, 0.1f, 1});
    out.bar->type = eng::ui::ImageType::Filled;
    out.bar->fillMethod = eng::ui::FillMethod::Horizontal;
    // Not multiplied by widthScale, so the pointer stays square over a wide vehicle.
    out.pointer = &image(app, "mainTargetPointer", obj, {0, -10}, {20, 20}, {1, 0.8f, 0.1f, 1});
    return out;
}

}  // namespace game
