#pragma once
// The daily login gift: when the menu starts and more than 24 hours have passed since the last gift
// was collected (or none ever was), the gift pop-up shows the seven days of the cycle with the next
// one to collect. The component sits on the menu hub's object and keeps the cycle's keys:
// "HasLogin" (0 once a gift was collected), "LoginDayTime" (the local moment of the last collection,
// ISO 8601 "2026-01-05T09:00:00"), "CurrentGiftCollected" (the next day's index, 0 to 6).
// Screen, keys and rules: docs/meta-game.md.

#include <optional>

#include "engine/core/Application.hpp"
#include "engine/core/WallClock.hpp"

namespace game {

class DailyBonusUiController;

class CheckDailyBonuns : public eng::Component {
public:
    eng::Ref<eng::GameObject> DailyBonus;  // the pop-up (scene set-up), inactive until due
    eng::Ref<DailyBonusUiController> refDailyBonusUIController;

    void Awake() override;
    void Start() override;

    void ShowDailyBonusPopUp();
    void ShowRewardButton();
    // The next day's index, 0 to 6 (a stored value outside that range counts as 0).
    int CurrentGiftStatus();
    // Pays `reward` cash and moves the cycle on by one day; the wait starts again now.
    void RewardCollected(int reward);
    void ResetTime();

    // The moment in "LoginDayTime": ISO 8601 local, or an older saved form ("MM/DD/YYYY HH:MM:SS", the
    // 64-bit timestamp); nullopt when none of them reads.
    static std::optional<eng::WallTime> readLoginDayTime(const std::string& text);
};

}  // namespace game
