// The pack store in the real menu scene: its pages from the pack document, purchases through the
// services facade to the purchase service, what each answer credits, and the reading rules.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentDocument.hpp"
#include "engine/purchases/PurchaseService.hpp"
#include "game/menus/InappStore.hpp"
#include "shop_test_support.hpp"

namespace {

using eng::PurchaseResult;
using shoptest::kStart;
using shoptest::Save;
using shoptest::Start;

// The shipped document's first cash pack (2500 cash), first gold pack (50 gold), first offer (5000
// cash and 50 gold).
const char* const kCashPack = "longshot.cash.small";

// Goes through the main menu button as a player would, and leaves the store on its cash page.
void openStore(menustest::MenuRun& run) {
    ASSERT_TRUE(run.click("MainMenu/store"));
    run.seconds(0.2f);
}

// Switches to the page first, because a pack is pressed on the page that shows it. Returns false
// when either click fails; otherwise the answer has arrived by the time it returns.
bool buy(menustest::MenuRun& run, const std::string& page, const std::string& id) {
    if (!run.click("GameStore/showPack " + page)) return false;
    const bool pressed = run.click("GameStore/BuyPack " + id);
    run.frames(2);  // the store answers at the end of the next frame
    return pressed;
}

TEST(InappStoreTest, ThePagesShowTheDocumentsPacksAndTheirPrices) {
    // The save is declared before the run that uses it, so it outlives that run; the restart test
    // relies on the same order.
    Save save;
    Start s(save, kStart);
    openStore(*s);
    EXPECT_EQ(s->count("GameStore/CashPacks"), 1);
    EXPECT_EQ(s->count("GameStore/GoldPacks"), 0) << "one page at a time";
    s->seconds(3);  // the slots are filled 3 s after the scene starts
    EXPECT_EQ(s->text("Pack longshot.cash.small/UI_value"), "2500");
    EXPECT_EQ(s->text("Pack longshot.cash.small/UI_price"), "$0.99");
    ASSERT_TRUE(s->click("GameStore/showPack OfferPacks"));
    EXPECT_EQ(s->text("Pack longshot.offer.starter/UI_value"), "Starter Kit");
    auto& store = *s->app.findObjectOfType<game::InappStore>();
    EXPECT_EQ(store.total_packs, 4);
    EXPECT_EQ(store.total_cash_packs, 4);
    EXPECT_EQ(store.total_featured_packs, 1);
    // An unknown page name hides the current page and shows no other, so all four counts drop to
    // 0.
    store.showPack("NoSuchPage");
    for (const char* page : {"CashPacks", "GoldPacks", "OfferPacks", "FeaturedPacks"})
        EXPECT_EQ(s->count(std::string("GameStore/") + page), 0) << page;
}

// What each answer of the store credits, checked again after a restart on the same save.
TEST(InappStoreTest, APurchaseIsCreditedOnceAndDurablyAndOtherAnswersCreditNothing) {
    // The cash, gold and count fields hold the totals expected after the purchase, not the amounts
    // added.
    struct Case {
        const char* page;
        const char* id;
        PurchaseResult answer;
        int cash, gold, count;
        const char* popUp;  // title of the result pop-up, "" for none
    };
    // The player starts with 1500 cash and 100 gold. The cash pack gives 1500 + 2500 = 4000, the
    // gold pack 100 + 50 = 150, and the offer adds to both, 6500 and 150. Cancelled and failed
    // answers leave the start values, and a cancelled one stays silent because the player chose
    // it.
    const Case cases[] = {
        {"CashPacks", kCashPack, PurchaseResult::Purchased, 4000, 100, 1, "Purchase Successful"},
        {"GoldPacks", "longshot.gold.small", PurchaseResult::Purchased, 1500, 150, 1, "Purchase Successful"},
        {"OfferPacks", "longshot.offer.starter", PurchaseResult::Purchased, 6500, 150, 1, "Purchase Successful"},
        {"CashPacks", kCashPack, PurchaseResult::Cancelled, 1500, 100, 0, ""},
        {"CashPacks", kCashPack, PurchaseResult::Failed, 1500, 100, 0, "Purchase Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + eng::purchaseResultName(c.answer));
        Save save;
        {
            Start s(save, kStart);
            // Must be set before the pack is pressed, as it decides the next answer.
            eng::PurchaseService::of(s->app).settings().nextResult = c.answer;
            openStore(*s);
            ASSERT_TRUE(buy(*s, c.page, c.id));
            EXPECT_EQ(s->prefs().getInt("total_cash"), c.cash);
            EXPECT_EQ(s->prefs().getInt("total_gold"), c.gold);
            if (*c.popUp) {
                ASSERT_NE(s->find("PurchaseResult"), nullptr);
                EXPECT_EQ(s->text("PurchaseResult/title"), c.popUp);
            } else {
                EXPECT_EQ(s->find("PurchaseResult"), nullptr);
            }
            // Runs on for a few frames to catch an answer that is delivered or credited a second
            // time.
            s->frames(5);
            EXPECT_EQ(s->prefs().getInt("total_cash"), c.cash) << "credited once";
        }
        // The first run has ended with its scope, so this one can only know what was written to
        // the save.
        Start again(save, kStart + std::chrono::seconds(60));
        EXPECT_EQ(again->prefs().getInt("total_cash"), c.cash);
        EXPECT_EQ(again->prefs().getInt("total_gold"), c.gold);
        // The tally is kept per pack id. For a purchase that was not completed the expected 0 is
        // also what a missing key reads as.
        EXPECT_EQ(again->prefs().getInt(std::string("Inapp_") + c.id), c.count);
    }
}

// The store refuses the credit (a full disk): nothing credited or counted, and the player is told so
// instead of "Purchase Successful".
TEST(InappStoreTest, APurchaseTheSaveRefusesCreditsNothingAndSaysSo) {
    Save save;
    Start s(save, kStart);
    openStore(*s);
    // Set after the store is open, so only the credit meets the refusal. The offer pack is used
    // because it credits both currencies, and neither may go through alone.
    s->prefs().setWriteGate([] { return false; });
    ASSERT_TRUE(buy(*s, "OfferPacks", "longshot.offer.starter"));
    EXPECT_EQ(s->prefs().getInt("total_cash"), 1500);
    EXPECT_EQ(s->prefs().getInt("total_gold"), 100);
    EXPECT_FALSE(s->prefs().hasKey("Inapp_longshot.offer.starter"));
    EXPECT_EQ(s->find("PurchaseResult"), nullptr);
    ASSERT_NE(s->find("SaveFailed"), nullptr);
    EXPECT_EQ(s->text("SaveFailed/msg"), "Could not save: the disk is full");
}

TEST(InappStoreTest, AStoreThatCannotSellAnswersFailed) {
    Save save;
    Start s(save, kStart);
    // A service that is present but not ready still gives an answer, so the player sees the normal
    // failure pop-up.
    eng::PurchaseService::of(s->app).settings().ready = false;
    openStore(*s);
    ASSERT_TRUE(buy(*s, "CashPacks", kCashPack));
    EXPECT_EQ(s->text("PurchaseResult/title"), "Purchase Failed");
    EXPECT_EQ(s->prefs().getInt("total_cash"), 1500);
}

TEST(InappStoreTest, WithoutAPurchaseServiceTheFacadesTestAnswerStands) {
    Save save;
    // The empty function leaves the preferences as they are; the last argument starts the scene
    // without purchases. The facade then answers by itself with an error pop-up, and no purchase
    // is recorded.
    Start s(save, kStart, [](eng::PrefStore&) {}, /*purchases=*/false);
    openStore(*s);
    ASSERT_TRUE(buy(*s, "CashPacks", kCashPack));
    ASSERT_NE(s->find("MyPopup"), nullptr);
    EXPECT_EQ(s->text("MyPopup/title"), "Error");
    EXPECT_EQ(s->text("MyPopup/msg"), "Inapp manager not initiated (Inapp)");
    EXPECT_EQ(s->prefs().getInt("total_cash"), 1500);
    EXPECT_TRUE(eng::PurchaseService::of(s->app).records().empty());
}

// A text that does not parse fails the test but still yields an empty catalogue, so the caller's
// checks can run on.
game::InappCatalogue read(const std::string& xml) {
    auto document = eng::openRecordsFromText("Inapp.xml", xml);
    EXPECT_TRUE(document.has_value());
    return document ? game::readInappPacks(*document) : game::InappCatalogue{};
}

TEST(InappReaderTest, SectionsInAnyOrderAndPacksThatCannotBeSoldAreLeftOut) {
    // Gold comes before cash, an unknown section sits between them, and the featured section is
    // missing. Each section holds one pack that can be sold beside others that break a rule.
    const auto packs = read(R"(<Inapp><Packs>
        <gold_packs><p><id>g1</id><value>50</value></p><p><id>g2</id><value>lots</value></p>
                    <p><id>g3</id><value>10000001</value></p></gold_packs>
        <notes/>
        <cash_packs><p><id>c1</id><value>100</value><price>$1</price></p><p><value>7</value></p>
                    <p><id>c2</id></p></cash_packs>
        <offer_packs><p><id>o1</id><value>Deal</value><cash>10</cash><gold>1</gold></p>
                     <p><id>o2</id><value>Nothing</value></p></offer_packs>
      </Packs></Inapp>)");
    // Equals the number of elements directly under Packs, with notes included, and not the number
    // of packs kept, which is three.
    EXPECT_EQ(packs.total_packs, 4);
    ASSERT_EQ(packs.gold.size(), 1u) << "an unreadable amount, or one past 10000000, is not sold";
    EXPECT_EQ(packs.gold[0]._gold, 50);
    ASSERT_EQ(packs.cash.size(), 1u) << "no id, or no amount, is not sold";
    EXPECT_EQ(packs.cash[0]._cash, 100);
    EXPECT_EQ(packs.cash[0]._price, "$1");
    // The second offer grants neither cash nor gold, so it is dropped. In this section the value
    // is a title and need not be a number.
    ASSERT_EQ(packs.offer.size(), 1u);
    EXPECT_EQ(packs.offer[0]._value, "Deal");
    EXPECT_EQ(packs.offer[0]._cash, 10);
    EXPECT_EQ(packs.offer[0]._gold, 1);
    EXPECT_TRUE(packs.featured.empty()) << "a missing section leaves its list empty";
}

}  // namespace
