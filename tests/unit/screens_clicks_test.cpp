// The player's pointer presses: a left-button press with a free cursor clicks through ui::clickAt,
// the road of the automation runner's clicks; a locked cursor clicks nothing; an ad's card takes them.
#include <gtest/gtest.h>

#include "engine/ads/AdCard.hpp"
#include "engine/ads/VideoAdService.hpp"
#include "engine/render/PointerClicks.hpp"
#include "engine/ui/EventSystem.hpp"
#include "frame_test_support.hpp"

namespace {

using namespace eng;
using namespace eng::ui;

struct Clicks : ::testing::Test {
    Application app;
    int played = 0;
    Button* play = nullptr;
    GameObject* cover = nullptr;

    Clicks() {
        PointerClicks::of(app);
        GameObject& canvas = app.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& button = app.createObject("Play", &canvas);
        button.addComponent<RectTransform>().setAnchored({0, 0}, {100, 100}, {200, 80});
        button.addComponent<Image>();
        play = &button.addComponent<Button>();
        play->onClick.addListener([this] { ++played; });
        // A panel over the right half of the button.
        cover = &app.createObject("Cover", &canvas);
        cover->addComponent<RectTransform>().setAnchored({0, 0}, {250, 0}, {400, 400});
        cover->addComponent<Image>();
    }
    // One press and release of the left button at `point`, as the window's events report them.
    void pressAt(Vec2 point) {
        app.input().setPointer(point);
        app.input().press("Mouse0");
        app.frame(frametest::kFrame);
        app.input().release("Mouse0");
        app.frame(frametest::kFrame);
    }
};

TEST_F(Clicks, PressesReachTheWidgetUnderThePointer) {
    pressAt({150, 140});
    EXPECT_EQ(played, 1);
    ASSERT_TRUE(PointerClicks::of(app).lastPress());
    EXPECT_TRUE(PointerClicks::of(app).lastPress()->result.ok());

    pressAt({280, 140});  // on the button's rectangle, under the cover
    EXPECT_EQ(played, 1);
    EXPECT_EQ(PointerClicks::of(app).lastPress()->result.outcome, ClickOutcome::Missing);
    // The script's click meets the same cover once it reaches the centre.
    cover->getComponent<RectTransform>()->anchoredPosition = {180, 0};
    EXPECT_EQ(clickObject(app, play->gameObject()).outcome, ClickOutcome::Covered);
    pressAt({200, 140});
    EXPECT_EQ(played, 1);

    cover->setActive(false);
    play->interactable = false;
    pressAt({200, 140});
    EXPECT_EQ(PointerClicks::of(app).lastPress()->result.outcome, ClickOutcome::NotInteractable);
    EXPECT_EQ(played, 1);

    // Holding the button down is one click, not one a frame.
    play->interactable = true;
    app.input().setPointer({200, 140});
    app.input().press("Mouse0");
    frametest::run(app, 0.5f);
    app.input().release("Mouse0");
    EXPECT_EQ(played, 2);
    EXPECT_EQ(PointerClicks::of(app).presses(), 5);
}

TEST_F(Clicks, ALockedCursorClicksNothing) {
    app.input().cursorLocked = true;
    pressAt({150, 140});
    EXPECT_EQ(played, 0);
    EXPECT_FALSE(PointerClicks::of(app).lastPress());
}

TEST_F(Clicks, AnAdCardTakesThePresses) {
    VideoAdService& ads = VideoAdService::of(app);
    ads.setPresenter(std::make_unique<AdCard>(AdCardSettings{5, 1}));
    ads.initialize("game", true);
    std::optional<AdResult> heard;
    ads.show("video", [&](AdResult r) { heard = r; });
    app.frame(frametest::kFrame);

    pressAt({150, 140});
    EXPECT_EQ(played, 0);
    EXPECT_TRUE(PointerClicks::of(app).lastPress()->onAdCard);
    frametest::run(app, 1.2f);
    const AdCardLayout l = adCardLayout(app.screenSize());
    pressAt((l.skipMin + l.skipMax) * 0.5f);
    EXPECT_EQ(heard, AdResult::Skipped);
    EXPECT_EQ(played, 0);

    pressAt({150, 140});  // the card is gone: the button answers again
    EXPECT_EQ(played, 1);
}

}  // namespace
