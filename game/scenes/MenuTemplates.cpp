/*
 * Builds two widget trees in code: the shared pop-up as a template object, and a typed message box
 * placed directly in a parent. In both, the image, text and button parts are made first, and the
 * controlling component is added last and handed pointers to them. The pop-up's two buttons then
 * call that component's methods, and its sounds come from the sound bank.
 */
#include "game/scenes/MenuTemplates.hpp"

#include "engine/audio/AudioSource.hpp"
#include "game/menus/GenericPopUp.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

using eng::ui::Color;

eng::GameObject& buildPopUpTemplate(eng::Application& app) {
    const SoundBank& sounds = SoundBank::of(app);
    eng::GameObject& root = app.createTemplate("GenericPopUp");
    root.addComponent<eng::ui::RectTransform>().setFill();
    root.addComponent<eng::ui::Image>().color = Color{0, 0, 0, 0.6f};
    root.addComponent<eng::AudioSource>().playOnAwake = false;

    auto& panel = makeImage(app, "Panel", root, Layout::anchored({0.5f, 0.5f}, {0, 0}, {640, 360}),
                            Color{0.1f, 0.14f, 0.18f, 1});
    eng::GameObject& box = panel.gameObject();
    auto& title = makeText(app, "title", box, Layout::anchored({0.5f, 0}, {0, 30}, {560, 60}), "", 40);
    title.bold = true;
    auto& msg = makeText(app, "msg", box, Layout::anchored({0.5f, 0.5f}, {0, -10}, {560, 150}), "", 26);
    msg.color = Color{0.85f, 0.88f, 0.9f, 1};

    // Anchor y runs downwards: 0 is the panel's top edge and 1 its bottom, so the offset of -30
    // lifts this button off the bottom.
    auto& action = makeButton(app, "PopUpAction", box, Layout::anchored({0.5f, 1}, {0, -30}, {260, 64}), "");
    // The action button's label is the field `buttonText`, not the helper's plain label.
    eng::GameObject& label = *action.gameObject().children().front();
    // After the rename `addButtonIcon` no longer finds a "Label" here: an icon added later would
    // not move this text aside.
    label.name = "buttonText";
    auto& close = makeButton(app, "closePopUp", box, Layout::anchored({1, 0}, {-12, 12}, {48, 48}), "X");

    auto& popUp = root.addComponent<GenericPopUp>();
    popUp.title = &title;
    popUp.msg = &msg;
    popUp.buttonText = label.getComponent<eng::ui::Text>();
    popUp.clicked = sounds.click;
    popUp.popupSound = sounds.typingTick;
    action.onClick.addListener(popUp, &GenericPopUp::PopUpAction);
    close.onClick.addListener(popUp, &GenericPopUp::closePopUp);
    return root;
}

MessageBoxWren& buildMessageBox(eng::Application& app, eng::GameObject& parent, const Layout& layout,
                                std::string name) {
    eng::GameObject& holder = makeGroup(app, std::move(name), parent, layout);
    auto& box = makeImage(app, "messageBox", holder, Layout::fill(), Color{0.05f, 0.08f, 0.1f, 0.9f});
    auto& tick = box.gameObject().addComponent<eng::AudioSource>();
    tick.clip = SoundBank::of(app).typingTick;
    tick.playOnAwake = false;
    auto& text = makeText(app, "messageBoxText", box.gameObject(), Layout::fill(12), "", 28);
    // Only the box is hidden. The typer goes on the holder, which stays active, so hiding the box
    // does not deactivate the component that has to show it.
    box.gameObject().setActive(false);

    auto& typer = holder.addComponent<MessageBoxWren>();
    typer.messageBox = &box.gameObject();
    typer.messageBoxText = &text;
    return typer;
}

}  // namespace game
