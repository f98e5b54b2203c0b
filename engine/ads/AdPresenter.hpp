#pragma once
// Puts one video ad in front of the player and says how it ended. The service owns one presenter:
// headless runs use HeadlessAdPresenter; a window build plugs in one that shows a card.

#include <optional>

#include "engine/ads/AdTypes.hpp"

namespace eng {

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // An ad goes on screen. `planned` is the answer the service's settings give (what a headless run
    // reports); a presenter that lets the player watch or skip may decide for itself.
    virtual void begin(const AdShow& ad, AdResult planned) = 0;
    // Called once a frame while the ad is on, from the frame after begin, with the frame's real time
    // (ads run in real time, also while the game is paused). Returns the result once the ad is over.
    virtual std::optional<AdResult> advance(float realSeconds) = 0;
    // Whether the ad's own screen covers the game right now, as a phone's full-screen ad does: the
    // game then stands still behind it.
    virtual bool coversGame() const { return false; }
};

// No screen: the ad is over at its first frame, with the planned result.
class HeadlessAdPresenter : public AdPresenter {
public:
    void begin(const AdShow&, AdResult planned) override { planned_ = planned; }
    std::optional<AdResult> advance(float) override { return planned_; }

private:
    AdResult planned_ = AdResult::Finished;
};

}  // namespace eng
