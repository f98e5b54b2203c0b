#pragma once
// What the purchase service and its presenters speak of: how a purchase ended and the record of one.

#include <optional>
#include <string>

namespace eng {

// How a purchase ended, as the service reports it.
enum class PurchaseResult { Failed = 0, Cancelled = 1, Purchased = 2 };

// "purchased", "cancelled" or "failed".
const char* purchaseResultName(PurchaseResult result);

// What the store's sheet shows the player: the product, its name and its price.
struct PurchaseOffer {
    std::string productId;  // the product's identifier at the store
    std::string title;      // what the player buys ("5000 Cash")
    std::string price;      // the price as the store shows it ("$0.99"); may be empty
};

// One purchase request, as the service recorded it.
struct PurchaseRecord {
    PurchaseOffer offer;
    bool presented = false;                // the store's sheet went on screen
    long frame = 0;                        // frame count when it was asked for
    std::optional<PurchaseResult> result;  // how it ended, once it has
};

}  // namespace eng
