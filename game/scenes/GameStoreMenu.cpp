// The pack store's menu "GameStore": four page tabs, the pages with a slot for each pack of the pack
// document (its amount, what it is, its price and its buy button "BuyPack <id>"), and the way back.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "game/menus/InappStore.hpp"
#include "game/menus/UiEffectsButtonClickActions.hpp"
#include "game/scenes/MenuPalette.hpp"
#include "game/scenes/MenuScreens.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

using eng::ui::Color;

constexpr size_t kSlotsPerPage = 4;
const Color kSlotColor{0.15f, 0.19f, 0.23f, 1};
const Color kPriceColor{0.45f, 0.9f, 0.5f, 1};

Layout at(float x, float y, eng::Vec2 size) { return Layout::anchored({0.5f, 0.5f}, {x, y}, size); }

struct Page {
    const char* name;     // the page object's name, also the tab's argument
    const char* tab;      // the tab's label
    const char* caption;  // what a slot's amount is; empty: what the pack gives
    std::vector<InappSlot> InappStore::*slots;
    const std::vector<InappPack>* packs;
};

// A slot: the amount, what it is, the price and the buy button of one pack.
InappSlot makeSlot(eng::Application& app, InappStore& store, eng::GameObject& page, const InappPack& pack,
                   std::string caption, float x) {
    eng::GameObject& box = makeImage(app, "Pack " + pack._id, page, at(x, 0, {250, 300}), kSlotColor).gameObject();
    InappSlot slot;
    slot.UI_value = &makeText(app, "UI_value", box, Layout::anchored({0.5f, 0}, {0, 40}, {230, 60}), "", 34);
    slot.UI_value->bold = true;
    if (caption.empty()) caption = packGives(pack);
    auto& what = makeText(app, "Caption", box, Layout::anchored({0.5f, 0}, {0, 104}, {230, 30}), caption, 18);
    what.color = palette::kCaption;
    slot.UI_price = &makeText(app, "UI_price", box, Layout::anchored({0.5f, 0}, {0, 150}, {230, 40}), "", 28);
    slot.UI_price->color = kPriceColor;
    auto& buy = makeButton(app, "BuyPack " + pack._id, box, Layout::anchored({0.5f, 1}, {0, -24}, {200, 60}), "BUY");
    buy.onClick.addListener(store, &InappStore::sounds);
    buy.onClick.addListener(store, &InappStore::BuyPack, pack._id);
    return slot;
}

}  // namespace

void buildGameStoreMenu(const MenuScreenContext& context, eng::GameObject& menu) {
    eng::Application& app = context.app;
    makeText(app, "Title", menu, Layout::anchored({0.5f, 0}, {0, 110}, {1000, 70}), "STORE", 48).bold = true;
    menu.addComponent<eng::AudioSource>().playOnAwake = false;
    auto& store = menu.addComponent<InappStore>();
    store.clicksound = SoundBank::of(app).click;

    // The slots follow the document the store reads; a document that cannot be read leaves the pages
    // empty and says so.
    const InappCatalogue catalogue = openInappPacks(app).value_or(InappCatalogue{});
    const Page pages[] = {
        {"CashPacks", "CASH", "CASH", &InappStore::CashUI, &catalogue.cash},
        {"GoldPacks", "GOLD", "GOLD", &InappStore::GoldUI, &catalogue.gold},
        {"OfferPacks", "OFFERS", "", &InappStore::OfferUI, &catalogue.offer},
        {"FeaturedPacks", "FEATURED", "", &InappStore::FeaturedUI, &catalogue.featured},
    };
    float tabX = -390;
    for (const Page& entry : pages) {
        auto& tab = makeButton(app, std::string("showPack ") + entry.name, menu, at(tabX, -145, {240, 56}), entry.tab);
        tab.onClick.addListener(store, &InappStore::sounds);
        tab.onClick.addListener(store, &InappStore::showPack, std::string(entry.name));
        tabX += 260;

        eng::GameObject& page = makeGroup(app, entry.name, menu, at(0, 85, {1120, 320}));
        store.packs.push_back(&page);
        const size_t shown = std::min(entry.packs->size(), kSlotsPerPage);
        if (shown == 0) {
            makeText(app, "Empty", page, Layout::fill(), "No packs on offer", 30).color = palette::kCaption;
            continue;
        }
        float x = -float(shown - 1) * 140;
        for (size_t i = 0; i < shown; ++i, x += 280)
            (store.*entry.slots).push_back(makeSlot(app, store, page, (*entry.packs)[i], entry.caption, x));
    }
    auto& back = makeBackButton(app, "back", menu);
    back.onClick.addListener(context.router, &ButtonClickActions::actionOfButton, std::string("back"));
}

}  // namespace game
