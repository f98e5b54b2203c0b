/*
 * Builds a panel of test buttons from a table that pairs names with member functions of
 * IntegrationTest. A loop lays the table out as a grid and connects each button to the one panel
 * component. Two further buttons at the bottom leave for other scenes through a small helper
 * component. Last, the scene builds its own pop-up and lends it to the services facade, if there
 * is one.
 */
#include "game/scenes/IntegrationTestScene.hpp"

#include <utility>

#include "game/scenes/MainScene.hpp"
#include "game/scenes/MenuPalette.hpp"
#include "game/scenes/MenuTemplates.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/scenes/ShowcaseScene.hpp"
#include "game/services/IntegrationManager.hpp"
#include "game/services/IntegrationTest.hpp"

namespace game {

namespace {

// Leaves the panel for another scene.
class SceneButtons : public eng::Component {
public:
    // A member of a component because the buttons here are connected to an object and one of its
    // methods, and because app() is reached through the component.
    void load(const std::string& scene) { app().loadScene(scene); }
};

using Operation = void (IntegrationTest::*)();

}  // namespace

void buildIntegrationTestScene(eng::Application& app) {
    eng::GameObject& canvas = makeCanvas(app, "Canvas");
    eng::GameObject& screen = makeImage(app, "IntegrationTestPanel", canvas, Layout::fill(), palette::kMenu).gameObject();
    makeText(app, "Title", screen, Layout::anchored({0.5f, 0}, {0, 60}, {1000, 60}), "SERVICES TEST PANEL", 40).bold = true;
    auto& panel = screen.addComponent<IntegrationTest>();
    // The panel gets the canvas itself, not the screen image it is attached to.
    panel.Canvas = &canvas;

    // The name serves as both the object's name and the caption. An operation must return nothing
    // and take no arguments to fit the Operation type; adding a row here is enough to get a
    // button.
    const std::pair<const char*, Operation> operations[] = {
        {"ShowBanner", &IntegrationTest::ShowBanner},
        {"HideBanner", &IntegrationTest::HideBanner},
        {"ExitGamePanel", &IntegrationTest::ExitGamePanel},
        {"ShowAdmobInterstetials", &IntegrationTest::ShowAdmobInterstetials},
        {"ShowVanta_SkipableVideo", &IntegrationTest::ShowVanta_SkipableVideo},
        {"ShowVantaAds_RewardedVideo", &IntegrationTest::ShowVantaAds_RewardedVideo},
        {"ShowHeyzApp_SkipableVideo_Or_Interstitial", &IntegrationTest::ShowHeyzApp_SkipableVideo_Or_Interstitial},
        {"ShowHeyzApp_RewardsVideo", &IntegrationTest::ShowHeyzApp_RewardsVideo},
        {"ShowRewardedVideoAd", &IntegrationTest::ShowRewardedVideoAd},
        {"ShowChartBoost_Interstitial", &IntegrationTest::ShowChartBoost_Interstitial},
        {"ShowChartBoost_RewardedVideo", &IntegrationTest::ShowChartBoost_RewardedVideo},
        {"EveryLoadingScreen", &IntegrationTest::EveryLoadingScreen},
        {"GamePausePanel", &IntegrationTest::GamePausePanel},
        {"GameFailPanel", &IntegrationTest::GameFailPanel},
        {"GameCompletePanel", &IntegrationTest::GameCompletePanel},
        {"MoreGameExitPanel", &IntegrationTest::MoreGameExitPanel},
        {"ReplayButton", &IntegrationTest::ReplayButton},
        {"HomeButton", &IntegrationTest::HomeButton},
        {"SettingsGamePanel", &IntegrationTest::SettingsGamePanel},
        {"TestPurchase", &IntegrationTest::TestPurchase},
        {"LocalNotifications", &IntegrationTest::LocalNotifications},
        {"Share", &IntegrationTest::Share},
    };
    // The start at x = -410 centres exactly three columns, so changing this number means changing
    // that offset too.
    constexpr int kColumns = 3;
    const eng::Vec2 size{390, 44};
    int i = 0;
    for (const auto& [name, operation] : operations) {
        // Entry 4 falls in column 4 % 3 = 1 and row 4 / 3 = 1, which gives x = 0 and y = 174. The
        // integer division is what picks the row. Buttons of 390 by 44 on a pitch of 410 by 54
        // leave gaps of 20 and 10.
        const float x = -410 + (i % kColumns) * 410.f;
        const float y = 120 + (i / kColumns) * 54.f;
        makeButton(app, name, screen, Layout::anchored({0.5f, 0}, {x, y}, size), name, 17)
            .onClick.addListener(panel, operation);
        ++i;
    }

    // One helper serves both buttons; the scene name bound to each tells them apart.
    auto& scenes = screen.addComponent<SceneButtons>();
    makeButton(app, "Showcase", screen, Layout::anchored({0.5f, 1}, {-140, -40}, {240, 60}), "WEAPON SHOWCASE", 20)
        .onClick.addListener(scenes, &SceneButtons::load, std::string(kShowcaseSceneName));
    makeButton(app, "Main", screen, Layout::anchored({0.5f, 1}, {140, -40}, {240, 60}), "MAIN MENU", 20)
        .onClick.addListener(scenes, &SceneButtons::load, std::string(kMainSceneName));

    // The facade's pop-ups (TestPurchase, a skipped video) use this scene's copy of the shared pop-up.
    eng::GameObject& popUp = buildPopUpTemplate(app);
    // Without a facade the pop-up is still built, but nothing is pointed at it.
    if (auto* facade = IntegrationManager::Instance(app)) facade->PopUpObj = &popUp;
}

}  // namespace game
