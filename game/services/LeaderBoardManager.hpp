#pragma once
// The menu's leaderboard and sharing hook. No leaderboard or achievement service is attached: every
// operation but Share has no effect, on purpose; Share goes to the facade (whose Share does nothing
// either). The fields are what a leaderboard screen would show.

#include <string>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/services/WWWFormScore.hpp"

namespace game {

class LeaderBoardManager : public eng::Component {
public:
    std::string LeaderBoard = "leaderboard_high_score";
    int hiScore = 100;
    eng::Ref<eng::ui::Text> PlayerName;
    eng::Ref<eng::ui::Image> PlayerIcon;
    std::string defaultIcon;  // sprite shown until an avatar loads
    bool isAvatarLoaded = false;
    bool hasServices = false;
    eng::Ref<WWWFormScore> ref_wwwformScore;  // the country look-up on the same object

    void Awake() override;

    void Share();  // the facade's Share(), when there is a facade

    // --- no leaderboard service: no effect ---
    void SubmitScore() {}
    void ProfileAction() {}
    void ShowLeaderBoardUI() {}
    void ShowAchievementUI() {}
    void ResetAchievements() {}
    void SubmitAchievement(const std::string& /*ACH_ID*/, bool /*isInceamentalACH*/, float /*incValue*/) {}
};

}  // namespace game
