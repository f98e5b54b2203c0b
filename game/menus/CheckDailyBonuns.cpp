/*
 * Tests at menu start whether more than 24 hours have passed since the stored collection, and if
 * so opens the pop-up and then has its controller enable the day's button. That order matters: the
 * controller's Awake disables the buttons and sets the reference ActiveRewardImage needs. A press
 * comes back through RewardCollected, which hands the cash and the marks of the new wait to
 * claimReward together.
 */
#include "game/menus/CheckDailyBonuns.hpp"

#include "engine/core/DateTime.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "game/menus/DailyBonusUiController.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/RewardClaim.hpp"

namespace game {

namespace {

constexpr int kDays = 7;
constexpr auto kWait = std::chrono::hours(24);

}  // namespace

std::optional<eng::WallTime> CheckDailyBonuns::readLoginDayTime(const std::string& text) {
    // The forms are tried in turn and the first that parses wins.
    if (auto iso = eng::parseLocalIsoText(text)) return iso;
    if (auto older = eng::parseLocalDateTimeText(text)) return older;
    return eng::fromBinaryTimestamp(text);
}

void CheckDailyBonuns::Awake() {
    if (DailyBonus) refDailyBonusUIController = DailyBonus->getComponent<DailyBonusUiController>();
}

void CheckDailyBonuns::Start() {
    const eng::WallTime now = app().wallClock().now();
    // Only the key's presence counts, not its value: RewardCollected stores 0 in it. Until it
    // exists, each start offers the gift.
    if (!prefs().hasKey("HasLogin")) {
        eng::logMessage("user has login first time");
        prefs().setString("LoginDayTime", eng::toLocalIsoText(now));
        eng::logMessage("use is login first time . give reward");
        ShowDailyBonusPopUp();
        ShowRewardButton();
        return;
    }
    const std::string stored = prefs().getString("LoginDayTime");
    eng::logMessage("pprevious time is :  {}", stored);
    const std::optional<eng::WallTime> last = readLoginDayTime(stored);
    bool due = true;
    if (last) {
        // Negative when the stored moment lies ahead. Exactly 24 hours is not yet due, as the test
        // is strict.
        const auto d = now - *last;
        const auto hours = std::chrono::duration<double, std::ratio<3600>>(d).count();
        // For 49.5 hours this logs 1, 49.5 and 2.
        eng::logMessage("time difference is : {} dfsd {}days : {}", long(hours) % 24, hours, long(hours / 24));
        // A moment more than a day ahead comes from a clock that was set wrong; waiting for it would
        // stop the gifts for as long.
        due = d > kWait || *last - now > kWait;
    } else {
        eng::logWarning("LoginDayTime \"{}\" cannot be read: the gift is due now", stored);
    }
    if (!due) return;
    eng::logMessage("it is login after 24 hours");
    ShowDailyBonusPopUp();
    ShowRewardButton();
}

void CheckDailyBonuns::ShowDailyBonusPopUp() {
    if (DailyBonus) DailyBonus->setActive(true);
}

void CheckDailyBonuns::ShowRewardButton() {
    if (refDailyBonusUIController) refDailyBonusUIController->ActiveRewardImage();
}

int CheckDailyBonuns::CurrentGiftStatus() {
    int current = prefs().getInt("CurrentGiftCollected");
    // The stored value is left as it is; only the returned index is corrected.
    if (current < 0 || current >= kDays) current = 0;
    eng::logMessage("current gift status is : {}", current);
    return current;
}

void CheckDailyBonuns::RewardCollected(int reward) {
    const int current = CurrentGiftStatus();
    // Index 6, the seventh day, wraps to 0.
    const int next = current + 1 >= kDays ? 0 : current + 1;
    ClaimMarks marks;
    marks.ints = {{"HasLogin", 0}, {"CurrentGiftCollected", next}};
    marks.strings = {{"LoginDayTime", eng::toLocalIsoText(app().wallClock().now())}};
    claimReward(gameObject().getComponent<GameController>(), Reward{"cash", reward}, marks);
}

void CheckDailyBonuns::ResetTime() { prefs().setString("LoginDayTime", eng::toLocalIsoText(app().wallClock().now())); }

}  // namespace game
