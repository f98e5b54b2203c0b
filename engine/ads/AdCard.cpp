#include "engine/ads/AdCard.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

AdCardLayout adCardLayout(Vec2 windowSize) {
    AdCardLayout l;
    l.windowSize = windowSize;
    l.scale = windowSize.x > 0 && windowSize.y > 0 ? std::sqrt((windowSize.x / 1280.f) * (windowSize.y / 720.f)) : 1.f;
    // The advert fills the window but for a margin; the skip button sits in its bottom-right corner,
    // where the players of video ads look for it.
    const float margin = 40 * l.scale;
    l.cardMin = {margin, margin};
    l.cardMax = {std::max(margin, windowSize.x - margin), std::max(margin, windowSize.y - margin)};
    const Vec2 skipSize = Vec2(200, 56) * l.scale;
    const float inset = 24 * l.scale;
    l.skipMax = l.cardMax - Vec2(inset, inset + 24 * l.scale);
    l.skipMin = l.skipMax - skipSize;
    l.progressMin = {l.cardMin.x, l.cardMax.y - 8 * l.scale};
    l.progressMax = l.cardMax;
    return l;
}

void AdCard::begin(const AdShow& ad, AdResult planned) {
    showing_ = true;
    placement_ = ad.placement;
    elapsed_ = 0;
    outcome_.reset();
    // A failure the service plans stands for an ad that never loaded: nothing to watch.
    if (planned == AdResult::Failed) outcome_ = AdResult::Failed;
}

std::optional<AdResult> AdCard::advance(float realSeconds) {
    if (!showing_) return std::nullopt;
    if (!outcome_) {
        elapsed_ += std::max(realSeconds, 0.f);
        if (elapsed_ >= settings_.duration) outcome_ = AdResult::Finished;
    }
    if (!outcome_) return std::nullopt;
    showing_ = false;
    return std::exchange(outcome_, std::nullopt);
}

float AdCard::progress() const {
    if (settings_.duration <= 0) return 1;
    return std::clamp(elapsed_ / settings_.duration, 0.f, 1.f);
}

bool AdCard::skippable() const { return showing() && elapsed_ >= settings_.skippableAfter; }

float AdCard::secondsUntilSkippable() const { return std::max(0.f, settings_.skippableAfter - elapsed_); }

float AdCard::secondsLeft() const { return std::max(0.f, settings_.duration - elapsed_); }

bool AdCard::skip() {
    if (!skippable()) return false;
    outcome_ = AdResult::Skipped;
    return true;
}

bool AdCard::clickAt(Vec2 point, Vec2 windowSize) {
    if (!showing()) return false;
    if (adCardLayout(windowSize).onSkip(point)) skip();
    return true;
}

void AdCard::abort() {
    if (showing()) outcome_ = AdResult::Failed;
}

}  // namespace eng
