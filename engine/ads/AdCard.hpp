#pragma once
// The windowed game's video ad: a full-screen card that plays for a few seconds and can be skipped
// after a moment, reporting as a real video-ad SDK does:
//   - Finished when the player watched it to the end;
//   - Skipped when the player pressed its skip button (offered once `skippableAfter` has passed);
//   - Failed when the ad could not be shown (the service's settings plan a failure, as a network
//     error would), or when it is cut off (abort(): the window went away).
// The player decides between Finished and Skipped; a planned Skipped or Finished is not forced.
//
// Time runs in the frames' real seconds (also while the game is paused). The card's layout for a
// window size is plain data, shared by the painter and by the pointer (clickAt).

#include <optional>
#include <string>

#include "engine/ads/AdPresenter.hpp"
#include "engine/core/Math.hpp"

namespace eng {

struct AdCardSettings {
    float duration = 6;        // seconds the ad plays
    float skippableAfter = 2;  // seconds before the skip button is offered
};

// Where the card's parts are, in window pixels (y down).
struct AdCardLayout {
    Vec2 windowSize{1280, 720};
    float scale = 1;  // reference (1280 x 720) units to pixels
    Vec2 cardMin, cardMax;          // the advert itself
    Vec2 skipMin, skipMax;          // the skip button (also where the countdown stands before it)
    Vec2 progressMin, progressMax;  // the play bar along the card's bottom
    bool onSkip(Vec2 p) const { return p.x >= skipMin.x && p.x <= skipMax.x && p.y >= skipMin.y && p.y <= skipMax.y; }
};
AdCardLayout adCardLayout(Vec2 windowSize);

class AdCard : public AdPresenter {
public:
    explicit AdCard(AdCardSettings settings = {}) : settings_(settings) {}

    void begin(const AdShow& ad, AdResult planned) override;
    std::optional<AdResult> advance(float realSeconds) override;
    bool coversGame() const override { return showing_; }

    const AdCardSettings& settings() const { return settings_; }
    // An ad is on screen: from begin until it ends (its result is handed over at the next advance).
    bool showing() const { return showing_ && !outcome_; }
    const std::string& placement() const { return placement_; }
    float elapsed() const { return elapsed_; }
    float progress() const;          // 0..1 of the duration
    bool skippable() const;          // the skip button is offered
    float secondsUntilSkippable() const;
    float secondsLeft() const;

    // The player's skip: taken (true) only while skippable.
    bool skip();
    // A pointer press at `point` on a window of `windowSize`: the card takes every press while it
    // shows (true), skipping when the press is on an offered skip button.
    bool clickAt(Vec2 point, Vec2 windowSize);
    // The ad is cut off: it reports Failed at the next advance.
    void abort();

private:
    AdCardSettings settings_;
    bool showing_ = false;
    std::string placement_;
    float elapsed_ = 0;
    std::optional<AdResult> outcome_;
};

}  // namespace eng
