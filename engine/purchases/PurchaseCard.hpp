#pragma once
// The windowed game's purchase sheet: a card over the screen that names the product and its price and
// lets the player confirm or cancel, reporting as a store's billing service does:
//   - Purchased when the player pressed BUY;
//   - Cancelled when the player pressed CANCEL (or pressed beside the card);
//   - Failed when the store could not sell (the service's settings plan a failure, as a network
//     error would), or when the card is cut off (abort()).
// A planned Purchased or Cancelled does not decide for the player. After the choice the card shows
// the outcome for a moment before it reports it.
//
// The card's layout for a window size is plain data, shared by the painter and by the pointer.

#include <optional>

#include "engine/core/Math.hpp"
#include "engine/purchases/PurchasePresenter.hpp"

namespace eng {

struct PurchaseCardLayout {
    Vec2 windowSize{1280, 720};
    float scale = 1;  // reference (1280 x 720) units to pixels
    Vec2 cardMin, cardMax;
    Vec2 buyMin, buyMax;
    Vec2 cancelMin, cancelMax;
    static bool inside(Vec2 p, Vec2 lo, Vec2 hi) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
    bool onBuy(Vec2 p) const { return inside(p, buyMin, buyMax); }
    bool onCancel(Vec2 p) const { return inside(p, cancelMin, cancelMax); }
    bool onCard(Vec2 p) const { return inside(p, cardMin, cardMax); }
};
PurchaseCardLayout purchaseCardLayout(Vec2 windowSize);

class PurchaseCard : public PurchasePresenter {
public:
    // Seconds the outcome stays on the card before it is reported.
    static constexpr float kOutcomeSeconds = 1.2f;

    void begin(const PurchaseOffer& offer, PurchaseResult planned) override;
    std::optional<PurchaseResult> advance(float realSeconds) override;

    // A purchase is on screen (also while its outcome shows).
    bool showing() const { return showing_; }
    // Waiting for the player's choice.
    bool asking() const { return showing_ && !outcome_; }
    const PurchaseOffer& offer() const { return offer_; }
    const std::optional<PurchaseResult>& outcome() const { return outcome_; }

    bool confirm();  // BUY: taken (true) only while asking
    bool cancel();   // CANCEL: likewise
    // A pointer press: the card takes every press while it shows (true); BUY and CANCEL choose, a
    // press beside the card cancels.
    bool clickAt(Vec2 point, Vec2 windowSize);
    void abort();

private:
    bool showing_ = false;
    PurchaseOffer offer_;
    std::optional<PurchaseResult> outcome_;
    float outcomeShown_ = 0;
};

}  // namespace eng
