/*
 * Reads the packs on sale from a content document, shows them on the store's pages and carries a
 * purchase through to its credit. The document is read once, either by the timer set in Start or
 * by the first purchase if that comes sooner. A purchase goes out through the integration facade
 * and its result comes back in a callback, which looks the pack up again by id. The hub then
 * writes the credit and the purchase count in one step, and success is announced only once that is
 * saved.
 */
#include "game/menus/InappStore.hpp"

#include <fmt/format.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/content/ContentDocument.hpp"
#include "engine/content/ContentNumbers.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "game/menus/GameController.hpp"
#include "game/services/IntegrationManager.hpp"
#include "game/state/Economy.hpp"

namespace game {

namespace {

constexpr const char* kInappDocument = "CustomData/Inapp";
constexpr float kReadDelay = 3;

enum class Section { Cash, Gold, Offer, Featured };

std::optional<Section> sectionNamed(std::string_view name) {
    if (name == "cash_packs") return Section::Cash;
    if (name == "gold_packs") return Section::Gold;
    if (name == "offer_packs") return Section::Offer;
    if (name == "featured_packs") return Section::Featured;
    return std::nullopt;
}

// The most a pack credits of cash or of gold (docs/content-documents.md).
constexpr std::int32_t kMostPackAmount = 10'000'000;

// An amount a pack credits: absent is 0; unreadable, negative or past the most is refused (logged).
std::optional<int> amountOf(const pugi::xml_node& element, const eng::ContentDocument& document) {
    return eng::parseContentIntIn(element, document, 0, 0, kMostPackAmount);
}

// One pack; nullopt (logged) for a pack that cannot be sold.
std::optional<InappPack> readPack(const pugi::xml_node& node, Section section, const eng::ContentDocument& document) {
    InappPack pack;
    // The nodes are only collected in the loop and read after it, so the order of a pack's fields
    // does not matter; when a field is repeated, the last one counts.
    pugi::xml_node value, cashNode, goldNode;
    for (const pugi::xml_node& field : node.children()) {
        const std::string_view name = field.name();
        if (name == "id") pack._id = eng::innerText(field);
        if (name == "value") {
            pack._value = eng::innerText(field);
            value = field;
        }
        if (name == "price") pack._price = eng::innerText(field);
        if (name == "cash") cashNode = field;
        if (name == "gold") goldNode = field;
    }
    // The id is required because it finds the pack again, names it to the purchase service and
    // forms its count key.
    if (pack._id.empty()) {
        eng::logError("{}: a pack without an \"id\" is not sold", document.locate(node));
        return std::nullopt;
    }
    std::optional<int> cash, gold;
    // In the cash and gold sections "value" is both the text on the page and the amount credited:
    // a cash pack with value 500 gives 500 cash. In the other two, "value" is only shown, and the
    // amounts come from the pack's "cash" and "gold" elements.
    if (section == Section::Cash) {
        cash = amountOf(value, document);
        gold = 0;
    } else if (section == Section::Gold) {
        cash = 0;
        gold = amountOf(value, document);
    } else {
        cash = amountOf(cashNode, document);
        gold = amountOf(goldNode, document);
    }
    // One bad amount refuses the whole pack, so a pack of cash and gold is never sold with only
    // half its contents.
    if (!cash || !gold) return std::nullopt;
    pack._cash = *cash;
    pack._gold = *gold;
    // An absent amount reads as 0 and passes the check above, so a pack that lists no amount at
    // all is caught here.
    if (!pack.gives()) {
        eng::logError("{}: pack \"{}\" gives neither cash nor gold and is not sold", document.locate(node), pack._id);
        return std::nullopt;
    }
    return pack;
}

std::vector<InappPack>& listOf(InappCatalogue& catalogue, Section section) {
    switch (section) {
        case Section::Cash: return catalogue.cash;
        case Section::Gold: return catalogue.gold;
        case Section::Offer: return catalogue.offer;
        case Section::Featured: break;
    }
    return catalogue.featured;
}

void fillSlots(const std::vector<InappPack>& list, const std::vector<InappSlot>& slots) {
    // Packs and slots are paired by position. An empty text leaves the slot's label as the scene
    // set it, and packs beyond the last slot stay in the list, where findPack still finds them.
    for (size_t i = 0; i < list.size() && i < slots.size(); ++i) {
        if (slots[i].UI_value && !list[i]._value.empty()) slots[i].UI_value->text = list[i]._value;
        if (slots[i].UI_price && !list[i]._price.empty()) slots[i].UI_price->text = list[i]._price;
    }
    if (list.size() > slots.size())
        eng::logWarning("{} packs have no slot on their page and are not shown", list.size() - slots.size());
}

}  // namespace

// The same wording goes into the offer and the success pop-up, so both name exactly what is
// credited: 500 and 0 give "500 Cash", 500 and 20 give "500 Cash + 20 Gold".
std::string packGives(const InappPack& pack) {
    if (pack._gold == 0) return fmt::format("{} Cash", pack._cash);
    if (pack._cash == 0) return fmt::format("{} Gold", pack._gold);
    return fmt::format("{} Cash + {} Gold", pack._cash, pack._gold);
}

InappCatalogue readInappPacks(const eng::ContentDocument& document) {
    InappCatalogue catalogue;
    const pugi::xml_node container = document.records();
    for (const pugi::xml_node& section : container.children()) {
        if (section.type() != pugi::node_element) continue;
        // This counts section elements, not the packs inside them, and includes sections of
        // unknown name. Zero therefore means that the document has no sections.
        ++catalogue.total_packs;
        const std::optional<Section> kind = sectionNamed(section.name());
        if (!kind) continue;
        std::vector<InappPack>& list = listOf(catalogue, *kind);
        list.clear();  // a repeated section replaces the earlier one
        for (const pugi::xml_node& node : section.children()) {
            if (node.type() != pugi::node_element) continue;
            // A refused pack leaves no gap: if the second of three is refused, the third takes the
            // second slot on the page.
            if (std::optional<InappPack> pack = readPack(node, *kind, document)) list.push_back(std::move(*pack));
        }
    }
    return catalogue;
}

std::optional<InappCatalogue> openInappPacks(eng::Application& app) {
    std::optional<eng::ContentDocument> document = eng::openRecords(app, kInappDocument);
    // No value means the document could not be opened; a document without sections gives an empty
    // catalogue instead.
    if (!document) return std::nullopt;
    return readInappPacks(*document);
}

void InappStore::Start() {
    GC = app().findObjectOfType<GameController>();
    invoke(&InappStore::GetDataForItems, kReadDelay);
    showPack("CashPacks");
}

void InappStore::showPack(const std::string& name) {
    // Exactly the pages of that name are switched on, so a name that matches none hides them all.
    for (const auto& page : packs)
        if (page) page->setActive(page->name == name);
}

void InappStore::GetDataForItems() {
    // BuyPack may call this ahead of the timer; without the cancel the timer would later read the
    // document a second time and replace the lists.
    cancelInvoke(&InappStore::GetDataForItems);
    // Set before the document is opened, so a failed read also counts as the one attempt and later
    // presses do not repeat it.
    read_ = true;
    std::optional<InappCatalogue> catalogue = openInappPacks(app());
    if (!catalogue || catalogue->total_packs == 0) return;
    total_packs = catalogue->total_packs;
    cash = std::move(catalogue->cash);
    gold = std::move(catalogue->gold);
    offer = std::move(catalogue->offer);
    featured = std::move(catalogue->featured);
    total_cash_packs = int(cash.size());
    total_gold_packs = int(gold.size());
    total_offer_packs = int(offer.size());
    total_featured_packs = int(featured.size());
    fillSlots(cash, CashUI);
    fillSlots(gold, GoldUI);
    fillSlots(offer, OfferUI);
    fillSlots(featured, FeaturedUI);
}

void InappStore::sounds() {
    if (prefs().getString("Sounds") != "True") return;
    if (auto* source = gameObject().getComponent<eng::AudioSource>()) source->playOneShot(clicksound);
}

const InappPack* InappStore::findPack(const std::string& id) const {
    // The lists are searched in this order and the first match wins, so an id must be unique
    // across all four sections. The pointer returned goes into these lists and holds only until
    // they are next replaced.
    for (const auto* list : {&cash, &gold, &offer, &featured})
        for (const InappPack& pack : *list)
            if (pack._id == id) return &pack;
    return nullptr;
}

void InappStore::BuyPack(const std::string& id) {
    // A press before the timed read reads the document at once.
    if (!read_) GetDataForItems();
    const InappPack* pack = findPack(id);
    if (!pack) {
        eng::logWarning("no pack \"{}\" in {}: nothing to buy", id, kInappDocument);
        return;
    }
    IntegrationManager* facade = IntegrationManager::Instance(app());
    if (!facade) return;
    // The result may arrive after this call has returned, so the callback keeps a Ref it can test
    // and its own copy of the id, not a bare pointer and the caller's string.
    eng::Ref<InappStore> self(this);
    facade->Purchase_Consumable(eng::PurchaseOffer{pack->_id, packGives(*pack), pack->_price},
                                [self, id](eng::PurchaseResult result) {
                                    if (self) self->purchaseResult(id, result);
                                });
}

void InappStore::purchaseResult(const std::string& id, eng::PurchaseResult result) {
    eng::logMessage("Purchase {}: {}", eng::purchaseResultName(result), id);
    const InappPack* pack = findPack(id);
    if (!pack || !GC) return;
    // A cancelled purchase ends without a pop-up; only a failed one is explained to the player.
    if (result == eng::PurchaseResult::Cancelled) return;
    if (result == eng::PurchaseResult::Failed) {
        GC->raisePopUp("Purchase Failed", "The purchase could not be completed. Please try again later.", "OK", "ok",
                       "PurchaseResult");
        return;
    }
    // The pack's cash and gold and the count of its purchases are one write, on disk before the
    // player hears of it.
    const InappPack bought = *pack;
    const std::string countKey = "Inapp_" + bought._id;
    // Refused, nothing was credited: the hub says why and shows the balances the store holds.
    if (!GC->payOut({.cash = bought._cash, .gold = bought._gold}, [&](eng::PrefTransaction& change) {
            // The count is read inside the transaction that writes it, so it rises by one from the
            // stored value, and the clamped sum keeps a full counter from overflowing.
            change.setInt(countKey, economy::clampedSum(change.getInt(countKey), 1));
        }))
        return;
    // Reached only when payOut reports the credit saved, so the player is never told of a credit
    // that the store refused.
    GC->raisePopUp("Purchase Successful", "You have purchased " + packGives(bought), "OK", "ok", "PurchaseResult");
}

}  // namespace game
