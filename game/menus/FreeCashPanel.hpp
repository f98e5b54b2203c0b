#pragma once
// The free cash panel: currency without payment. A timer reward that can be collected once every 30
// minutes of wall-clock time, a rewarded video, and an offers page, each a sub-panel whose title types
// itself. The main menu's FREE CASH button copies the panel's template under the hub; closing the main
// page destroys the copy.
//
// The timer survives restarts through "RewardTimer" (seconds left at the moment "LastGameTime") and
// "LastGameTime" (the 64-bit timestamp text). Collecting pays the reward and stores a full wait with
// the moment of collection, in one write, so no restart, kill or second panel can pay it twice within
// its wait. docs/menus.md.

#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

enum class rewards { Cash = 0, Gold = 1 };
// "Cash" or "Gold".
const char* rewardName(rewards reward);

// One sub-panel: its object (named after the sub-panel), its typed title and the typing speed.
struct PanelSystem {
    eng::Ref<eng::GameObject> panel;
    eng::Ref<eng::ui::Text> TitleMsg;
    float msgSpeed = 0.2f;  // seconds per typed character
    eng::RoutineId typing;  // the running typing routine, if any

    void Enable() const;
    void Disable() const;
};

class FreeCashPanel : public eng::Component {
public:
    // --- scene settings ---
    rewards RewardType = rewards::Cash;
    int TimerReward = 100;
    int videoReward = 100;  // named on the video page; the facade's reward pop-up pays it
    float TimeInSecondsToRewardAfter = 1800;
    eng::Ref<eng::ui::Text> FreeCashTimeTxt;  // the countdown or "Collect!"
    std::vector<PanelSystem> Panels;

    // --- state ---
    float rewardTime = 0;  // seconds left until the timer reward
    bool canCollectReward = false;
    std::string tempMsg;
    eng::Ref<eng::Animator> anim;
    double Difference = 0;  // seconds since "LastGameTime" at the last start

    void Start() override;
    void Update() override;

    void OpenPanel(const std::string& name);
    void ClosePanel(const std::string& name);
    void CollectTimerReward();
    void VideoRewards();
    void TapJoyRewards() {}  // the offers page has nothing behind it
    void setTitleMessage(PanelSystem& CurrentPanel, const std::string& TitleMessage);

private:
    eng::Routine typeMessage(PanelSystem& panel, std::string message);
    void showReady();
    void showCountdown();
    std::string titleOf(const std::string& name) const;

    eng::WallTime readyAt_{};  // when the counting reward becomes ready, on the wall clock
};

}  // namespace game
