/*
 * Builds a one-entry score screen from the stored player score. The score is read once while the
 * scene is built, then given to the board component and written out as text, so both agree.
 * Sharing is left to the board, and a small component handles the way back.
 */
#include "game/scenes/LeaderboardScene.hpp"

#include <string>

#include "engine/prefs/PrefStore.hpp"
#include "game/scenes/MenuPalette.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"
#include "game/services/LeaderBoardManager.hpp"

namespace game {

namespace {

// The menu hub's lifetime score, the one entry this build's leaderboard has.
constexpr const char* kPlayerScoreKey = "player_score";

// Leaves the leaderboard for the menu scene.
class LeaderboardBack : public eng::Component {
public:
    void back() { app().loadScene("Main"); }
};

}  // namespace

void buildLeaderboardScene(eng::Application& app) {
    eng::GameObject& canvas = makeCanvas(app, "Canvas");
    eng::GameObject& screen = makeImage(app, "Leaderboard", canvas, Layout::fill(), palette::kMenu).gameObject();
    makeText(app, "Title", screen, Layout::anchored({0.5f, 0}, {0, 110}, {1000, 70}), "LEADERBOARD", 48).bold = true;

    // The country look-up sits before the board, which finds it when it wakes.
    auto& lookUp = screen.addComponent<WWWFormScore>();
    // Starts empty. This is the text named "Country", not the one named "Status" further down,
    // which has a fixed message.
    lookUp.Status = &makeText(app, "Country", screen, Layout::anchored({0.5f, 0.5f}, {0, 20}, {600, 40}), "", 26);
    auto& board = screen.addComponent<LeaderBoardManager>();
    const int score = app.prefs().getInt(kPlayerScoreKey);
    board.hiScore = score;
    // The board gets a pointer to this text, whereas the score text below is not handed to it.
    board.PlayerName = &makeText(app, "PlayerName", screen, Layout::anchored({0.5f, 0.5f}, {-150, -20}, {500, 60}),
                                 "You", 34);
    makeText(app, "PlayerScore", screen, Layout::anchored({0.5f, 0.5f}, {250, -20}, {300, 60}),
             std::to_string(score), 34);
    makeText(app, "Status", screen, Layout::anchored({0.5f, 0.5f}, {0, 60}, {1000, 50}),
             "Online leaderboards are not available in this version.", 24);

    makeButton(app, "Share", screen, Layout::anchored({0.5f, 1}, {160, -80}, {220, 70}), "SHARE")
        .onClick.addListener(board, &LeaderBoardManager::Share);
    // The component lives on the screen object, so the button has an object to call for as long as
    // the screen exists.
    auto& back = screen.addComponent<LeaderboardBack>();
    makeBackButton(app, "back_to_main", screen)
        .onClick.addListener(back, &LeaderboardBack::back);
}

}  // namespace game
