#include "game/scenes/BootScene.hpp"

#include <string>
#include <vector>

#include "game/scenes/WidgetBuilders.hpp"
#include "game/services/IntegrationManager.hpp"
#include "game/services/StartUp.hpp"

namespace game {

namespace {

using eng::ui::Color;

const std::vector<std::string>& startUpTips() {
    static const std::vector<std::string> tips = {
        "Aim for the head: a head shot brings an enemy down faster than a body shot.",
        "Zoom through your scope before you fire at distant targets.",
        "Every mission runs on a 400 second clock. Clear the level before it runs out.",
        "Your first shot alerts every rifleman in the level, so make it count.",
        "An enemy car soaks up bullets, but one grenade destroys it.",
        "Scan the rooftops: roof snipers are easy to miss and hard to survive.",
        "Take out rocket launchers early, before they get a shot at you.",
        "Crouch behind cover while you line up your next shot.",
        "Helicopters fire on you or drop sky divers: bring them down quickly.",
        "A new daily mission opens every 24 hours. Play it for extra rewards.",
        "Watch a video after a mission to double your rewards.",
        "Collect your free cash every 30 minutes, and your login gift every day.",
        "Buy and equip stronger guns in the gun store between missions.",
        "Daily tasks and achievements pay cash and gold: claim them from the menu.",
    };
    return tips;
}

// The services facade with this build's settings. It outlives the boot scene; a second load of the
// scene makes a second one, which removes itself.
void addServicesFacade(eng::Application& app, eng::GameObject& canvas) {
    auto& facade = app.createObject("IntegrationManager").addComponent<IntegrationManager>();
    facade.hasVantaAds = true;
    facade.VantaTestAds = true;
    facade.VantaAds_AndroidID = "3481736";
    facade.VantaAds_zoneID = "rewardedVideo";
    facade.hasInappPurchases = false;  // the start-up screen, not a purchase service, continues the boot
    facade.hasPurchaseService = true;  // the pack store buys through the purchase service
    facade.NeedPopup = true;
    facade.CanvasObj = &canvas;
    // PopUpObj stays unset until the shared pop-up exists; the facade logs its pop-ups meanwhile.
}

}  // namespace

void buildBootScene(eng::Application& app) {
    eng::GameObject& canvas = makeCanvas(app, "Canvas");
    makeImage(app, "Background", canvas, Layout::fill(), Color{0.05f, 0.07f, 0.09f, 1});

    auto& title = makeText(app, "Title", canvas, Layout::anchored({0.5f, 0}, {0, 140}, {1000, 120}), "LONGSHOT", 72);
    title.bold = true;

    auto& tip = makeText(app, "tipText", canvas, Layout::anchored({0.5f, 0.5f}, {0, 120}, {1000, 100}), "", 28);
    tip.color = Color{0.85f, 0.88f, 0.9f, 1};

    // The bar along the bottom: a frame and, inset in it, the image whose fill shows the progress.
    eng::GameObject& barGroup =
        makeGroup(app, "LoadingBarObj", canvas, Layout::anchored({0.5f, 1}, {0, -80}, {800, 28}));
    makeImage(app, "LoadingBarFrame", barGroup, Layout::fill(), Color{0.15f, 0.17f, 0.2f, 1});
    auto& bar = makeImage(app, "loadingBar", barGroup, Layout::fill(3), Color{0.9f, 0.6f, 0.15f, 1});
    bar.type = eng::ui::ImageType::Filled;
    bar.fillMethod = eng::ui::FillMethod::Horizontal;
    bar.setFillAmount(0);
    barGroup.setActive(false);

    auto& startUp = app.createObject("StartUp").addComponent<StartUp>();
    startUp.tips = startUpTips();
    startUp.tipText = &tip;
    startUp.LoadingBarObj = &barGroup;
    startUp.loadingBar = &bar;

    addServicesFacade(app, canvas);
}

}  // namespace game
