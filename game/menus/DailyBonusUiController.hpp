#pragma once
// The daily login gift's pop-up: seven day buttons, of which only the next day of the cycle can be
// pressed. Pressing it pays that day's cash, marks the day collected with a coin burst and sound, and,
// from the second day on, asks for a skippable video. Keys and rules: docs/meta-game.md.

#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

class CheckDailyBonuns;

class DailyBonusUiController : public eng::Component {
public:
    eng::Ref<CheckDailyBonuns> refCheckDailyBonus;
    // Day 1 to day 7; child 0 of each is the collected mark, child 1 holds the amount text.
    std::vector<eng::Ref<eng::ui::Button>> RewardImages;
    std::vector<int> RewardAmount;       // cash of each day
    eng::Ref<eng::GameObject> CoinsEffect;  // template of the coin burst
    eng::AudioClipPtr CoinSound;

    void Awake() override;

    void RewardCollected_Day1() { collect(0); }
    void RewardCollected_Day2() { collect(1); }
    void RewardCollected_Day3() { collect(2); }
    void RewardCollected_Day4() { collect(3); }
    void RewardCollected_Day5() { collect(4); }
    void RewardCollected_Day6() { collect(5); }
    void RewardCollected_Day7() { collect(6); }

    void ActiveRewardImage();
    void ShowCoins_Effect_And_Sound(int id);
    void ClosePress();

private:
    void collect(int index);
    bool pressable(int index) const;
};

}  // namespace game
