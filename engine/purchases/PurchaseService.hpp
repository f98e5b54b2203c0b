#pragma once
// The purchase service of one run: a stand-in for a store's billing service. Ask whether it is ready
// and start a purchase of one product; the callback hears Purchased, Cancelled or Failed.
//
// As with a real store, the result never arrives inside purchase(): the store's sheet goes to the
// presenter and the result is delivered at the end of a later frame (headless: the next frame). A
// purchase that cannot be presented (not ready, another purchase on screen) reports Failed, also at
// the end of the next frame.
//
// What the service answers is its settings: readiness and the result a headless purchase reports (the
// automation commands `purchase ready` and `purchase result` set them). Every request is recorded.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/purchases/PurchasePresenter.hpp"
#include "engine/purchases/PurchaseTypes.hpp"

namespace eng {

struct PurchaseSettings {
    bool ready = true;                                    // the store can sell
    PurchaseResult nextResult = PurchaseResult::Purchased;  // what each headless purchase reports
};

class PurchaseService : public System {
public:
    using ResultCallback = std::function<void(PurchaseResult)>;

    PurchaseService();
    ~PurchaseService() override;

    // The run's service; added, with the headless presenter, on first use.
    static PurchaseService& of(Application& app);

    PurchaseSettings& settings() { return settings_; }
    const PurchaseSettings& settings() const { return settings_; }
    // Replaces the presenter (null: the headless one); a purchase on screen with the old one fails.
    void setPresenter(std::unique_ptr<PurchasePresenter> presenter);
    PurchasePresenter& presenter() const { return *presenter_; }

    bool isReady() const { return settings_.ready; }
    // Starts a purchase; `onResult` hears how it ended, at the end of a later frame.
    void purchase(PurchaseOffer offer, ResultCallback onResult);
    bool purchasing() const { return active_.has_value(); }

    // Every request of the run, oldest first.
    const std::vector<PurchaseRecord>& records() const { return records_; }

    void lateUpdate() override;

private:
    struct Pending {
        size_t record;  // index into records_
        long frame;     // frame in which it was asked for; delivered in a later one
        ResultCallback onResult;
    };
    void finish(Pending& pending, PurchaseResult result);

    PurchaseSettings settings_;
    std::unique_ptr<PurchasePresenter> presenter_;
    std::optional<Pending> active_;
    std::vector<Pending> refused_;
    std::vector<PurchaseRecord> records_;
};

}  // namespace eng
