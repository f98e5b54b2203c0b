#pragma once
// Puts one purchase in front of the player and says how it ended. The service owns one presenter:
// headless runs use HeadlessPurchasePresenter; the window plugs in the purchase card.

#include <optional>

#include "engine/purchases/PurchaseTypes.hpp"

namespace eng {

class PurchasePresenter {
public:
    virtual ~PurchasePresenter() = default;
    // A purchase goes on screen. `planned` is the settings' answer (what a headless run reports); a
    // presenter that lets the player confirm or cancel decides for itself.
    virtual void begin(const PurchaseOffer& offer, PurchaseResult planned) = 0;
    // Called once a frame while the purchase is on, from the frame after begin, with the frame's real
    // time. Returns the result once the purchase is over.
    virtual std::optional<PurchaseResult> advance(float realSeconds) = 0;
};

// No screen: the purchase is over at its first frame, with the planned result.
class HeadlessPurchasePresenter : public PurchasePresenter {
public:
    void begin(const PurchaseOffer&, PurchaseResult planned) override { planned_ = planned; }
    std::optional<PurchaseResult> advance(float) override { return planned_; }

private:
    PurchaseResult planned_ = PurchaseResult::Purchased;
};

}  // namespace eng
