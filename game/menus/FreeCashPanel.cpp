#include "game/menus/FreeCashPanel.hpp"

#include <chrono>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/anim/Animator.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/TypedText.hpp"
#include "game/services/IntegrationManager.hpp"

namespace game {

namespace {

constexpr const char* kRewardTimer = "RewardTimer";
constexpr const char* kLastGameTime = "LastGameTime";
constexpr const char* kMainPanel = "MainPanel";

// "HHh MMm SSs" of a wait: the hours part of a day (0 to 23), then minutes and seconds.
std::string countdownText(float seconds) {
    const auto whole = static_cast<long long>(std::floor(std::max(seconds, 0.f)));
    return fmt::format("{:02}h {:02}m {:02}s", (whole / 3600) % 24, (whole / 60) % 60, whole % 60);
}

eng::WallTime::duration wallSeconds(double seconds) {
    return std::chrono::duration_cast<eng::WallTime::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

const char* rewardName(rewards reward) { return reward == rewards::Gold ? "Gold" : "Cash"; }

void PanelSystem::Enable() const {
    if (panel) panel->setActive(true);
}

void PanelSystem::Disable() const {
    if (panel) panel->setActive(false);
}

void FreeCashPanel::Start() {
    anim = gameObject().getComponentInChildren<eng::Animator>(true);
    const eng::WallTime now = app().wallClock().now();
    const std::optional<eng::WallTime> last = eng::fromBinaryTimestamp(prefs().getString(kLastGameTime));

    if (prefs().hasKey(kRewardTimer)) {
        // An unreadable moment counts from now; a moment in the future (the clock was turned back)
        // counts as no time passed. The wait is never longer than a full one, so a clock turned back
        // cannot hold the reward off for good; an unreadable stored wait is a full one.
        Difference = last ? std::chrono::duration<double>(now - *last).count() : 0.0;
        if (!std::isfinite(Difference) || Difference < 0) Difference = 0;
        const float stored = prefs().getFloat(kRewardTimer);
        const float left = std::isfinite(stored) ? stored : TimeInSecondsToRewardAfter;
        rewardTime = std::min(float(left - Difference), TimeInSecondsToRewardAfter);
    } else {
        prefs().setFloat(kRewardTimer, TimeInSecondsToRewardAfter);
        rewardTime = 0;
    }
    if (rewardTime > 0) {
        canCollectReward = false;
        readyAt_ = now + wallSeconds(rewardTime);
        showCountdown();
    } else {
        showReady();
    }
    if (!last) prefs().setString(kLastGameTime, eng::toBinaryTimestamp(now));

    const std::string rule(64, '=');
    eng::logMessage(rule);
    eng::logMessage("reward time : {}", rewardTime);
    eng::logMessage("Last game time : {}", prefs().getString(kLastGameTime));
    eng::logMessage("Difference : {}", Difference);
    eng::logMessage("Reward Time Pref : {}", prefs().getFloat(kRewardTimer));
    eng::logMessage(rule);

    OpenPanel(kMainPanel);
}

// The countdown follows the wall clock, also while the panel is open: time the game spends suspended
// (a phone asleep with the panel up) counts, as it does while the game is closed.
void FreeCashPanel::Update() {
    if (canCollectReward) return;
    rewardTime = std::min(float(std::chrono::duration<double>(readyAt_ - app().wallClock().now()).count()),
                          TimeInSecondsToRewardAfter);
    if (rewardTime > 0)
        showCountdown();
    else
        showReady();
}

void FreeCashPanel::showReady() {
    rewardTime = 0;
    canCollectReward = true;
    if (FreeCashTimeTxt)
        FreeCashTimeTxt->text = "Collect!\n" + std::to_string(TimerReward) + " " + rewardName(RewardType);
}

void FreeCashPanel::showCountdown() {
    if (FreeCashTimeTxt) FreeCashTimeTxt->text = "Collect In:\n" + countdownText(rewardTime);
}

void FreeCashPanel::CollectTimerReward() {
    if (!canCollectReward) {
        OpenPanel("TimerRewardPanel_timer_running");
        return;
    }
    auto* hub = app().findObjectOfType<GameController>();
    if (!hub) throw eng::MissingReference("the free cash panel finds no menu hub");
    // The reward, the full wait and the moment it starts are one write: killed at any point, the game
    // either has paid and waits, or has not paid and offers the reward again.
    const eng::WallTime moment = app().wallClock().now();
    const std::string now = eng::toBinaryTimestamp(moment);
    const GameController::Credit credit =
        RewardType == rewards::Gold ? GameController::Credit{.gold = TimerReward} : GameController::Credit{.cash = TimerReward};
    // Refused, nothing was paid: the hub says why and shows the balances the store still holds, and
    // the reward stays offered.
    if (!hub->payOut(credit, [&](eng::PrefTransaction& change) {
            change.setFloat(kRewardTimer, TimeInSecondsToRewardAfter);
            change.setString(kLastGameTime, now);
        }))
        return;
    canCollectReward = false;
    rewardTime = TimeInSecondsToRewardAfter;
    readyAt_ = moment + wallSeconds(rewardTime);
    showCountdown();
    OpenPanel("TimerRewardPanel_No_Timer");
}

void FreeCashPanel::VideoRewards() {
    if (auto* facade = IntegrationManager::Instance(app())) facade->ShowVantaAds_RewardedVideo();
}

std::string FreeCashPanel::titleOf(const std::string& name) const {
    const std::string reward = rewardName(RewardType);
    const std::string amount = std::to_string(TimerReward);
    if (name == "TapjoyPanel") return "Complete offers to earn \n Free Cash";
    if (name == "VideoCashPanel") return "Watch video to earn \n" + std::to_string(videoReward) + " " + reward;
    if (name == "TimerRewardPanel_timer_running")
        return "Earn " + amount + " " + reward + " FREE! \n" + (FreeCashTimeTxt ? FreeCashTimeTxt->text : "") +
               "\n \n Watch Video or Complete offer to earn more Cash";
    if (name == "TimerRewardPanel_No_Timer")
        return "Congratulations!\n You have earned " + amount + " " + reward + "\nCome back in: \n 30m 00s";
    if (name == kMainPanel) return "Free Cash";
    return tempMsg;
}

void FreeCashPanel::OpenPanel(const std::string& name) {
    tempMsg.clear();
    for (PanelSystem& sub : Panels) {
        if (!sub.panel) continue;
        if (sub.panel->name == name) {
            sub.Enable();
            setTitleMessage(sub, titleOf(name));
        } else if (sub.panel->name != kMainPanel) {
            sub.Disable();
        }
    }
}

void FreeCashPanel::ClosePanel(const std::string& name) {
    for (PanelSystem& sub : Panels) {
        if (!sub.panel || sub.panel->name != name) continue;
        sub.Disable();
        if (sub.typing) stopRoutine(sub.typing);
        sub.typing = {};
    }
    if (name != kMainPanel) return;
    if (anim) anim->setTrigger("In");
    if (!canCollectReward) {
        const std::string now = eng::toBinaryTimestamp(app().wallClock().now());
        // The wait left and its moment go together; refused, the store keeps the pair written at the
        // collection, which counts down the same wait (the failure is logged).
        prefs().transact([&](eng::PrefTransaction& change) {
            change.setString(kLastGameTime, now);
            change.setFloat(kRewardTimer, rewardTime);
            return true;
        });
    }
    app().destroy(gameObject());
}

void FreeCashPanel::setTitleMessage(PanelSystem& CurrentPanel, const std::string& TitleMessage) {
    if (CurrentPanel.typing) stopRoutine(CurrentPanel.typing);
    CurrentPanel.typing = startRoutine(typeMessage(CurrentPanel, TitleMessage));
}

eng::Routine FreeCashPanel::typeMessage(PanelSystem& panel, std::string message) {
    if (!panel.TitleMsg) co_return;
    panel.TitleMsg->text.clear();
    for (std::size_t at = 0; at < message.size();) {
        const std::size_t length = nextCharacterLength(message, at);
        co_await eng::wait(panel.msgSpeed);
        if (!panel.TitleMsg) co_return;
        panel.TitleMsg->text += message.substr(at, length);
        at += length;
    }
}

}  // namespace game
