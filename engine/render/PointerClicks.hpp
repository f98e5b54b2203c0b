#pragma once
// The player's pointer on the screens: each press of the left button ("Mouse0") with a free cursor is
// a click at the pointer through ui::clickAt, the same road the automation runner's clicks take, so a
// widget answers a player exactly as it answers a script. While a video ad's card is up it takes every
// press (its skip button), and nothing below it is clicked; so does the store's purchase card (BUY,
// CANCEL). With the cursor locked (aiming in a
// mission) the button fires and clicks nothing.
//
// A system of the run, added by the window (pointerClicks(app)); headless runs click by name.

#include <optional>

#include "engine/core/Application.hpp"
#include "engine/ui/EventSystem.hpp"

namespace eng {

class PointerClicks : public System {
public:
    static PointerClicks& of(Application& app);

    // The last press and how it ended (empty before the first): for the log and for tests.
    struct Press {
        Vec2 point;
        bool onAdCard = false;
        bool onPurchaseCard = false;
        ui::ClickResult result{ui::ClickOutcome::Missing, {}};
    };
    const std::optional<Press>& lastPress() const { return last_; }
    long presses() const { return presses_; }

    void lateUpdate() override;

private:
    std::optional<Press> last_;
    long presses_ = 0;
};

}  // namespace eng
