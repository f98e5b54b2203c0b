#include "engine/render/PointerClicks.hpp"

#include "engine/ads/AdCard.hpp"
#include "engine/ads/VideoAdService.hpp"
#include "engine/purchases/PurchaseCard.hpp"
#include "engine/purchases/PurchaseService.hpp"

namespace eng {

PointerClicks& PointerClicks::of(Application& app) { return app.systemOrAdd<PointerClicks>(); }

void PointerClicks::lateUpdate() {
    Input& in = app().input();
    if (!in.getKeyDown("Mouse0")) return;
    Press press;
    press.point = in.pointer();
    if (auto* service = app().system<VideoAdService>()) {
        if (auto* card = dynamic_cast<AdCard*>(&service->presenter()); card && card->showing()) {
            card->clickAt(press.point, app().screenSize());
            press.onAdCard = true;
            press.result = {ui::ClickOutcome::Missing, "the video ad's card"};
            last_ = press;
            ++presses_;
            return;
        }
    }
    if (auto* service = app().system<PurchaseService>()) {
        if (auto* card = dynamic_cast<PurchaseCard*>(&service->presenter()); card && card->showing()) {
            card->clickAt(press.point, app().screenSize());
            press.onPurchaseCard = true;
            press.result = {ui::ClickOutcome::Missing, "the store's purchase card"};
            last_ = press;
            ++presses_;
            return;
        }
    }
    if (in.cursorLocked) return;
    press.result = ui::clickAt(app(), press.point);
    last_ = press;
    ++presses_;
}

}  // namespace eng
