#pragma once
// The pack store (menu "GameStore"): packs bought with real money, on four pages of slots: cash packs,
// gold packs, offer packs and featured packs, read from "CustomData/Inapp" (docs/content-documents.md).
//
// A slot's buy button starts the purchase of its pack through the services facade; the store's answer
// comes back at the end of a later frame. A purchased pack is credited once: the cash and gold, and the
// count of that pack's purchases, are one write that is on disk before the success shows. A cancelled
// or failed purchase credits nothing. docs/menus.md.

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"
#include "engine/purchases/PurchaseTypes.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/menus/GameController.hpp"

namespace eng {
class ContentDocument;
}

namespace game {

// One pack of the document. `_cash` and `_gold` are what a purchase credits: a cash pack's or a gold
// pack's number in "value", an offer's or a featured pack's "cash" and "gold".
struct InappPack {
    std::string _id;
    std::string _value;  // the amount text shown on the slot
    std::string _price;  // the price shown on the slot and on the store's sheet
    int _cash = 0;
    int _gold = 0;
    bool gives() const { return _cash > 0 || _gold > 0; }
};
using cash_packs = InappPack;
using gold_packs = InappPack;
using offer_packs = InappPack;
using featured_packs = InappPack;

// One slot of a page: its amount and price labels.
struct InappSlot {
    eng::Ref<eng::ui::Text> UI_value;
    eng::Ref<eng::ui::Text> UI_price;
};

// The four sections of the document, as read.
struct InappCatalogue {
    int total_packs = 0;  // children of the container
    std::vector<InappPack> cash, gold, offer, featured;
};
// Reads the pack document. Packs without an "id" are dropped, as are unreadable or negative amounts
// (logged with their place in the document): nothing is sold that credits nothing.
InappCatalogue readInappPacks(const eng::ContentDocument& document);
// What a purchase of the pack gives, in words: "5000 Cash", "50 Gold", "2000 Cash + 20 Gold".
std::string packGives(const InappPack& pack);
// The run's pack document, or nothing (logged) when it is missing or malformed.
std::optional<InappCatalogue> openInappPacks(eng::Application& app);

class InappStore : public eng::Component {
public:
    // --- scene set-up ---
    std::vector<eng::Ref<eng::GameObject>> packs;  // the pages, by object name; "CashPacks" first
    std::vector<InappSlot> CashUI, GoldUI, OfferUI, FeaturedUI;
    eng::AudioClipPtr clicksound;

    // --- read from the document ---
    std::vector<InappPack> cash, gold, offer, featured;
    int total_packs = 0;
    int total_cash_packs = 0, total_gold_packs = 0, total_offer_packs = 0, total_featured_packs = 0;

    eng::Ref<GameController> GC;

    void Start() override;

    void showPack(const std::string& name);
    void GetDataForItems();
    void sounds();
    // A slot's buy button: buys the pack with that "id".
    void BuyPack(const std::string& id);

    // What a purchase's answer does (the facade calls it at the end of a later frame).
    void purchaseResult(const std::string& id, eng::PurchaseResult result);

private:
    const InappPack* findPack(const std::string& id) const;
    bool read_ = false;
};

}  // namespace game
