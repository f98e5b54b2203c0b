// The purchase service stand-in: when and how answers arrive, refusals, the record, and the window's
// purchase card (its choices and where they are).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/purchases/PurchaseCard.hpp"
#include "engine/purchases/PurchaseService.hpp"

namespace {

using eng::PurchaseCard;
using eng::PurchaseResult;
using eng::PurchaseService;

// Each result is stored with the frame count at the moment the callback ran, so a test can check
// when an answer came as well as what it was.
struct Answers {
    std::vector<std::pair<PurchaseResult, long>> heard;
};

// The callback holds both arguments by reference, so the app and the Answers must outlive the
// purchase until its answer has arrived.
void buy(eng::Application& app, Answers& answers, const char* id = "pack") {
    PurchaseService::of(app).purchase({id, "5000 Cash", "$0.99"}, [&answers, &app](PurchaseResult r) {
        answers.heard.push_back({r, app.time().frameCount});
    });
}

TEST(PurchaseServiceTest, AnswersArriveAtTheEndOfTheNextFrameWithThePlannedResult) {
    for (PurchaseResult planned : {PurchaseResult::Purchased, PurchaseResult::Cancelled, PurchaseResult::Failed}) {
        eng::Application app;
        app.frame();
        PurchaseService::of(app).settings().nextResult = planned;
        Answers answers;
        buy(app, answers);
        EXPECT_TRUE(answers.heard.empty()) << "never inside purchase()";
        // Read after purchase() and before the next frame, so asked + 1 below means the answer
        // came during the very next frame: asked at frame 1, heard at frame 2.
        const long asked = app.time().frameCount;
        app.frame();
        ASSERT_EQ(answers.heard.size(), 1u);
        EXPECT_EQ(answers.heard[0].first, planned);
        EXPECT_EQ(answers.heard[0].second, asked + 1);
        // A further frame gives a repeated answer the chance to show itself.
        app.frame();
        EXPECT_EQ(answers.heard.size(), 1u) << "one answer a purchase";
        EXPECT_EQ(PurchaseService::of(app).records().back().result, planned);
    }
}

TEST(PurchaseServiceTest, NotReadyOrASecondPurchaseOnScreenFails) {
    eng::Application app;
    app.frame();
    auto& service = PurchaseService::of(app);
    // Nothing in this test presses the card, so "a" is still on screen when "b" is asked for.
    service.setPresenter(std::make_unique<PurchaseCard>());  // stays on until the player chooses
    Answers first, second;
    buy(app, first, "a");
    buy(app, second, "b");
    app.frame();
    ASSERT_EQ(second.heard.size(), 1u);
    EXPECT_EQ(second.heard[0].first, PurchaseResult::Failed);
    EXPECT_TRUE(first.heard.empty());
    // Records follow the order of the calls, so index 1 is "b": a refused purchase is recorded
    // too, but marked as not presented.
    EXPECT_FALSE(service.records()[1].presented);

    service.setPresenter(nullptr);  // the card went away: its purchase fails
    service.settings().ready = false;
    Answers third;
    buy(app, third, "c");
    // One frame delivers both failures: "a", whose card was taken away, and "c", refused while the
    // service was not ready.
    app.frame();
    ASSERT_EQ(first.heard.size(), 1u);
    EXPECT_EQ(first.heard[0].first, PurchaseResult::Failed);
    ASSERT_EQ(third.heard.size(), 1u);
    EXPECT_EQ(third.heard[0].first, PurchaseResult::Failed);
}

TEST(PurchaseCardTest, ThePlayerChoosesAndAPlannedFailureNeedsNoChoice) {
    const eng::Vec2 window{1280, 720};
    const eng::PurchaseCardLayout l = eng::purchaseCardLayout(window);
    // In the cases with a press the planned result differs from the expected one, which proves
    // that the player's choice decides. A press at (5, 5), away from both buttons, cancels.
    struct Case {
        PurchaseResult planned;
        std::optional<eng::Vec2> press;
        PurchaseResult expected;
    };
    const Case cases[] = {
        {PurchaseResult::Cancelled, (l.buyMin + l.buyMax) * 0.5f, PurchaseResult::Purchased},
        {PurchaseResult::Purchased, (l.cancelMin + l.cancelMax) * 0.5f, PurchaseResult::Cancelled},
        {PurchaseResult::Purchased, eng::Vec2(5, 5), PurchaseResult::Cancelled},
        {PurchaseResult::Failed, std::nullopt, PurchaseResult::Failed},
    };
    for (const Case& c : cases) {
        PurchaseCard card;
        card.begin({"pack", "5000 Cash", "$0.99"}, c.planned);
        // With no time passed, even a planned failure gives no result yet.
        EXPECT_EQ(card.advance(0), std::nullopt) << "shows its outcome a moment first";
        if (c.press) {
            EXPECT_TRUE(card.asking());
            EXPECT_EQ(card.advance(100), std::nullopt) << "waits for the player";
            EXPECT_TRUE(card.clickAt(*c.press, window));
        }
        // A press, or a planned failure without one, leaves the card showing its outcome and no
        // longer asking.
        EXPECT_FALSE(card.asking());
        EXPECT_TRUE(card.showing());
        // The result comes out once the outcome time has run, and the same call takes the card off
        // the screen.
        EXPECT_EQ(card.advance(PurchaseCard::kOutcomeSeconds), c.expected);
        EXPECT_FALSE(card.showing());
        EXPECT_FALSE(card.clickAt(c.press.value_or(eng::Vec2(0, 0)), window)) << "gone";
    }
    PurchaseCard card;
    card.begin({"pack", "x", ""}, PurchaseResult::Purchased);
    card.abort();
    // Aborting replaces the planned Purchased with Failed and skips the outcome time, so a step of
    // zero already returns it.
    EXPECT_EQ(card.advance(0), PurchaseResult::Failed);
}

}  // namespace
