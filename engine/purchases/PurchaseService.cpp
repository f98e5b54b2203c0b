/*
 * Takes purchase requests, records them and delivers their results from lateUpdate. A request that
 * can be shown becomes active_ and goes to the presenter, which is polled once a frame until it
 * returns a result; the others wait in refused_ to be answered Failed. Both paths end in finish(),
 * which writes the result into the record before it calls back.
 */
#include "engine/purchases/PurchaseService.hpp"

#include <utility>

#include "engine/core/DueAnswers.hpp"

namespace eng {

const char* purchaseResultName(PurchaseResult result) {
    switch (result) {
        case PurchaseResult::Purchased: return "purchased";
        case PurchaseResult::Cancelled: return "cancelled";
        case PurchaseResult::Failed: break;
    }
    return "failed";
}

PurchaseService::PurchaseService() : presenter_(std::make_unique<HeadlessPurchasePresenter>()) {}

PurchaseService::~PurchaseService() = default;

PurchaseService& PurchaseService::of(Application& app) { return app.systemOrAdd<PurchaseService>(); }

void PurchaseService::setPresenter(std::unique_ptr<PurchasePresenter> presenter) {
    presenter_ = presenter ? std::move(presenter) : std::make_unique<HeadlessPurchasePresenter>();
    // The interrupted purchase keeps its callback and request frame; lateUpdate answers it, so no
    // callback runs inside this call.
    if (active_) refused_.push_back(std::move(*active_));
    active_.reset();
}

void PurchaseService::purchase(PurchaseOffer offer, ResultCallback onResult) {
    PurchaseRecord record;
    record.offer = std::move(offer);
    record.frame = app().time().frameCount;
    record.presented = isReady() && !active_;
    // Read before the push_back below, size() is the index the new record will get. An index stays
    // valid when records_ reallocates.
    Pending pending{records_.size(), record.frame, std::move(onResult)};
    records_.push_back(record);
    if (record.presented) {
        active_ = std::move(pending);
        presenter_->begin(records_.back().offer, settings_.nextResult);
    } else {
        refused_.push_back(std::move(pending));
    }
}

void PurchaseService::finish(Pending& pending, PurchaseResult result) {
    records_[pending.record].result = result;
    // Taken out first: the callback may start the next purchase.
    ResultCallback onResult = std::move(pending.onResult);
    if (onResult) onResult(result);
}

void PurchaseService::lateUpdate() {
    const long frame = app().time().frameCount;
    for (Pending& p : takeDueAnswers(refused_, frame)) finish(p, PurchaseResult::Failed);

    // A purchase begun in frame 10 is first advanced in frame 11. That also holds back one started
    // by a refused request's callback just above.
    if (active_ && active_->frame < frame) {
        if (std::optional<PurchaseResult> result = presenter_->advance(app().time().unscaledDeltaTime)) {
            Pending ended = std::move(*active_);
            // Cleared before finish(), so a purchase started from the callback does not find this
            // one still active.
            active_.reset();
            finish(ended, *result);
        }
    }
}

}  // namespace eng
