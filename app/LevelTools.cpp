#include "app/LevelTools.hpp"

#include <ostream>

#include "engine/core/Log.hpp"
#include "game/scenes/GamePlayScene.hpp"
#include "game/scenes/LevelCheck.hpp"
#include "game/scenes/MainScene.hpp"
#include "game/state/GameDataReader.hpp"
#include "game/state/LevelFiles.hpp"

namespace longshot {

namespace {

// --- direct play -----------------------------------------------------------------------------------------

// Hands the level over once the menu is up, and quits when the mission scene is left.
class DirectPlay : public eng::System {
public:
    explicit DirectPlay(std::filesystem::path file) : file_(std::move(file)) {}

    void start() { app().runState<game::MissionFiles>().levelFile = file_; }

    void lateUpdate() override {
        eng::Application& a = app();
        switch (state_) {
            case State::WaitingForMenu:
                if (a.sceneName() == game::kMainSceneName && !a.loading()) handOver();
                break;
            case State::Handed:
                if (a.sceneName() == game::kGamePlaySceneName && !a.loading()) {
                    state_ = State::Playing;
                    startedAt_ = a.time().time;
                } else if (!a.loading() && a.sceneName() != game::kGamePlaySceneName) {
                    finish(false);  // the mission scene gave up on the level: its error is logged
                }
                break;
            case State::Playing:
                if (a.sceneName() != game::kGamePlaySceneName) finish(true);
                break;
            case State::Done: break;
        }
    }

    std::optional<DirectPlayResult> result;

private:
    enum class State { WaitingForMenu, Handed, Playing, Done };

    void handOver() {
        eng::Application& a = app();
        eng::PrefStore& prefs = a.prefs();
        // A file that is no mission of the catalogue plays in the last Primary mission's place, where
        // the rocket launcher is in the kit and a win unlocks nothing.
        game::MissionRef mission = game::missionOfLevelFile(file_).value_or(game::MissionRef{"Glasgow", "Primary", 20});
        prefs.setString("GPSeason", mission.season);
        prefs.setString("GPSeries", mission.series);
        prefs.setInt(mission.season + mission.series + "_Level", mission.number);
        prefs.setInt(mission.season + mission.series + "_LevelComp", mission.number + 1);
        if (auto* catalogue = a.findObjectOfType<game::GameDataReader>())
            if (const auto* entry = catalogue->findLevel(mission.season, mission.series, mission.number))
                equipGun(prefs, entry->Gun, entry->GunType);
        eng::logMessage("Playing the level file {} as {} {} {}", file_.string(), mission.season, mission.series,
                        mission.number);
        a.loadScene(game::kGamePlaySceneName);
        state_ = State::Handed;
    }

    void finish(bool played) {
        eng::Application& a = app();
        DirectPlayResult r;
        r.played = played;
        r.won = played && a.prefs().getString("GameStatus") == "GameUp";
        r.gameSeconds = played ? a.time().time - startedAt_ : 0;
        result = r;
        state_ = State::Done;
        a.quit();
    }

    std::filesystem::path file_;
    State state_ = State::WaitingForMenu;
    double startedAt_ = 0;
};

}  // namespace

int runLevelCheck(const std::vector<std::string>& files, const std::filesystem::path& contentDir,
                  const std::filesystem::path& navCacheDirectory, std::ostream& out, std::ostream& err) {
    int faulty = 0;
    for (const std::string& file : files) {
        const std::vector<std::string> problems = game::checkLevelFile(contentDir, file, navCacheDirectory);
        for (const std::string& line : problems) err << line << '\n';
        faulty += !problems.empty();
    }
    out << files.size() - size_t(faulty) << " of " << files.size() << " level files keep the contract\n";
    return faulty == 0 ? 0 : 1;
}

void equipGun(eng::PrefStore& prefs, const std::string& gun, const std::string& gunType) {
    if (gun.empty()) return;
    prefs.setString(gun + "_status", "purchased");
    if (!gunType.empty()) prefs.setString(gunType + "_CurrentGunName", gun);
    // The mission draws the gun equipped as the rifle at the start; a sniper rifle is drawn in its place.
    prefs.setString("Rifle_CurrentGunName", gun);
}

void playLevelDirectly(eng::Application& app, const std::filesystem::path& file) {
    if (app.system<DirectPlay>()) return;
    app.addSystem<DirectPlay>(file).start();
}

std::optional<DirectPlayResult> directPlayResult(eng::Application& app) {
    auto* play = app.system<DirectPlay>();
    return play ? play->result : std::nullopt;
}

}  // namespace longshot
