/*
 * Runs the on-screen purchase card and works out where it lies in the window. begin() opens the
 * card, a press or a direct confirm() or cancel() sets outcome_, and advance() then adds up the
 * display time until it hands the result back once and hides the card. Both choices are guarded by
 * asking(), so the first one stands and later presses do not change it.
 */
#include "engine/purchases/PurchaseCard.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

PurchaseCardLayout purchaseCardLayout(Vec2 windowSize) {
    PurchaseCardLayout l;
    l.windowSize = windowSize;
    l.scale = windowSize.x > 0 && windowSize.y > 0 ? std::sqrt((windowSize.x / 1280.f) * (windowSize.y / 720.f)) : 1.f;
    const Vec2 size = Vec2(560, 340) * l.scale;
    const Vec2 centre = windowSize * 0.5f;
    l.cardMin = centre - size * 0.5f;
    l.cardMax = centre + size * 0.5f;
    // The two choices side by side along the card's bottom: CANCEL left, BUY right.
    const Vec2 button = Vec2(220, 64) * l.scale;
    const float bottom = l.cardMax.y - 28 * l.scale;
    // At 1280 x 720 the scale is 1 and the card spans (360, 190) to (920, 530). The buttons then
    // end at y = 502, CANCEL covers x 400 to 620 and BUY 660 to 880.
    l.cancelMin = {centre.x - 20 * l.scale - button.x, bottom - button.y};
    l.cancelMax = {centre.x - 20 * l.scale, bottom};
    l.buyMin = {centre.x + 20 * l.scale, bottom - button.y};
    l.buyMax = {centre.x + 20 * l.scale + button.x, bottom};
    return l;
}

void PurchaseCard::begin(const PurchaseOffer& offer, PurchaseResult planned) {
    showing_ = true;
    offer_ = offer;
    outcome_.reset();
    outcomeShown_ = 0;
    // A planned failure stands for a store that cannot sell: nothing to choose.
    if (planned == PurchaseResult::Failed) outcome_ = PurchaseResult::Failed;
}

std::optional<PurchaseResult> PurchaseCard::advance(float realSeconds) {
    if (!showing_ || !outcome_) return std::nullopt;
    outcomeShown_ += std::max(realSeconds, 0.f);
    if (outcomeShown_ < kOutcomeSeconds) return std::nullopt;
    showing_ = false;
    return outcome_;
}

bool PurchaseCard::confirm() {
    if (!asking()) return false;
    outcome_ = PurchaseResult::Purchased;
    return true;
}

bool PurchaseCard::cancel() {
    if (!asking()) return false;
    outcome_ = PurchaseResult::Cancelled;
    return true;
}

bool PurchaseCard::clickAt(Vec2 point, Vec2 windowSize) {
    if (!showing_) return false;
    const PurchaseCardLayout l = purchaseCardLayout(windowSize);
    // A press on the card but off both buttons chooses nothing, yet it still counts as taken.
    if (l.onBuy(point))
        confirm();
    else if (l.onCancel(point) || !l.onCard(point))
        cancel();
    return true;
}

void PurchaseCard::abort() {
    if (!showing_) return;
    outcome_ = PurchaseResult::Failed;
    // Fills up the display time, so the next advance() reports the failure even for a frame of
    // zero seconds.
    outcomeShown_ = kOutcomeSeconds;
}

}  // namespace eng
