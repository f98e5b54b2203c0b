/*
 * Turns a left-button press into at most one click, trying the cards first and the widgets last.
 * lateUpdate() looks for a showing card through showingCard(), then checks the cursor lock, and
 * keeps the outcome for lastPress().
 */
#include "engine/render/PointerClicks.hpp"

#include "engine/ads/AdCard.hpp"
#include "engine/ads/VideoAdService.hpp"
#include "engine/purchases/PurchaseCard.hpp"
#include "engine/purchases/PurchaseService.hpp"

namespace eng {

PointerClicks& PointerClicks::of(Application& app) { return app.systemOrAdd<PointerClicks>(); }

namespace {

// The card of `Service`'s presenter while it shows, else null.
template <class Card, class Service>
Card* showingCard(Application& app) {
    auto* service = app.system<Service>();
    if (!service) return nullptr;
    // A presenter of another class makes the cast null, so the press goes on to the next
    // candidate.
    auto* card = dynamic_cast<Card*>(&service->presenter());
    return card && card->showing() ? card : nullptr;
}

}  // namespace

void PointerClicks::lateUpdate() {
    Input& in = app().input();
    if (!in.getKeyDown("Mouse0")) return;
    Press press;
    press.point = in.pointer();
    // A card over the screen takes the press, whatever lies below it.
    if (auto* card = showingCard<AdCard, VideoAdService>(app())) {
        card->clickAt(press.point, app().screenSize());
        press.onAdCard = true;
        press.result = {ui::ClickOutcome::Missing, "the video ad's card"};
    } else if (auto* sheet = showingCard<PurchaseCard, PurchaseService>(app())) {
        sheet->clickAt(press.point, app().screenSize());
        press.onPurchaseCard = true;
        press.result = {ui::ClickOutcome::Missing, "the store's purchase card"};
    } else if (in.cursorLocked) {
        // Tested after the cards, so a card gets its press even with the cursor locked. A locked
        // press is neither recorded nor counted.
        return;
    } else {
        press.result = ui::clickAt(app(), press.point);
    }
    last_ = press;
    ++presses_;
}

}  // namespace eng
