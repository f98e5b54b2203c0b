#include "engine/ads/VideoAdService.hpp"

#include <utility>

#include "engine/core/DueAnswers.hpp"

namespace eng {

VideoAdService::VideoAdService() : presenter_(std::make_unique<HeadlessAdPresenter>()) {}

VideoAdService::~VideoAdService() = default;

VideoAdService& VideoAdService::of(Application& app) {
    return app.systemOrAdd<VideoAdService>();
}

void VideoAdService::setPresenter(std::unique_ptr<AdPresenter> presenter) {
    presenter_ = presenter ? std::move(presenter) : std::make_unique<HeadlessAdPresenter>();
    // The old presenter's ad is gone from the screen: its caller hears Failed, like any refused show.
    if (active_) refused_.push_back(std::move(*active_));
    active_.reset();
}

void VideoAdService::initialize(std::string gameId, bool testMode) {
    gameId_ = std::move(gameId);
    testMode_ = testMode;
    initialized_ = true;
}

bool VideoAdService::isReady() const { return isReady(settings_.defaultPlacement); }

bool VideoAdService::isReady(std::string_view placement) const {
    return initialized_ && settings_.ready && !placement.empty();
}

void VideoAdService::show() { request(settings_.defaultPlacement, true, nullptr); }

void VideoAdService::show(std::string placement, ResultCallback onResult) {
    request(std::move(placement), false, std::move(onResult));
}

void VideoAdService::clearShows() {
    clearedShows_ += shows_.size();
    shows_.clear();
}

long VideoAdService::frameCount() const { return app().time().frameCount; }

void VideoAdService::request(std::string placement, bool byDefault, ResultCallback onResult) {
    AdShow record;
    record.placement = std::move(placement);
    record.defaultPlacement = byDefault;
    record.frame = frameCount();
    record.presented = isReady(record.placement) && !active_;
    Pending pending{clearedShows_ + shows_.size(), record.frame, std::move(onResult)};
    shows_.push_back(record);

    if (record.presented) {
        active_ = std::move(pending);
        presenter_->begin(record, settings_.nextResult);
    } else if (pending.onResult) {
        refused_.push_back(std::move(pending));
    }
}

AdShow* VideoAdService::recordOf(size_t record) {
    if (record < clearedShows_ || record - clearedShows_ >= shows_.size()) return nullptr;
    return &shows_[record - clearedShows_];
}

void VideoAdService::finish(Pending& pending, AdResult result) {
    if (AdShow* record = recordOf(pending.record)) record->result = result;
    // Taken out first: the callback may ask for the next ad.
    ResultCallback onResult = std::move(pending.onResult);
    if (onResult) onResult(result);
}

void VideoAdService::lateUpdate() {
    const long frame = frameCount();

    for (Pending& p : takeDueAnswers(refused_, frame)) finish(p, AdResult::Failed);

    if (active_ && active_->frame < frame) {
        if (std::optional<AdResult> result = presenter_->advance(app().time().unscaledDeltaTime)) {
            Pending ended = std::move(*active_);
            active_.reset();
            finish(ended, *result);
        }
    }
    holdGameWhileCovered();
}

// A full-screen ad suspends the game behind it, as a phone does: no game time passes (the mission
// clock, the enemies, every timed wait stand still) while the ad plays on real time.
void VideoAdService::holdGameWhileCovered() {
    const bool covered = presenter_->coversGame();
    if (covered == holdingGame_) return;
    holdingGame_ = covered;
    app().setGameSuspended(covered);
}

}  // namespace eng
