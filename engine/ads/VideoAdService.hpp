#pragma once
// The video-ad service of one run: a stand-in for a video-ad SDK, with the operations a game asks of
// one. Initialise it with the game's identifier, ask whether the default or a named placement is
// ready, and show one; a show with a callback reports Finished, Skipped or Failed.
//
// As with a real SDK, a result never arrives inside show(): the ad goes to the presenter and its result
// is delivered at the end of a later frame (the headless presenter: the next frame). A show with a
// callback that cannot be presented (service not initialised, nothing ready, another ad on screen)
// reports Failed, also at the end of the next frame; a show without a callback then does nothing.
//
// What the service answers is its settings: readiness and the result a headless show reports (the
// automation commands `ads ready` and `ads result` set them). Every show is recorded, for tests.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdPresenter.hpp"
#include "engine/ads/AdTypes.hpp"
#include "engine/core/Application.hpp"

namespace eng {

struct AdsSettings {
    bool ready = true;                        // every placement has an ad to show
    AdResult nextResult = AdResult::Finished; // what each headless show reports, until changed
    bool platformSupported = true;            // false: the service reports the platform unsupported
    std::string defaultPlacement = "video";   // the placement show() uses
};

class VideoAdService : public System {
public:
    using ResultCallback = std::function<void(AdResult)>;

    VideoAdService();
    ~VideoAdService() override;

    // The run's service; added, with the headless presenter, on first use.
    static VideoAdService& of(Application& app);

    AdsSettings& settings() { return settings_; }
    const AdsSettings& settings() const { return settings_; }
    // Replaces the presenter (null: the headless one); an ad on screen with the old one reports Failed.
    void setPresenter(std::unique_ptr<AdPresenter> presenter);
    // The presenter ads go to now (the window paints and clicks the card through it).
    AdPresenter& presenter() const { return *presenter_; }

    bool isSupported() const { return settings_.platformSupported; }
    bool isInitialized() const { return initialized_; }
    void initialize(std::string gameId, bool testMode);
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    // Whether the default placement, or the named one, has an ad to show now. Never before
    // initialise; an empty placement id names no placement.
    bool isReady() const;
    bool isReady(std::string_view placement) const;
    // Shows the default placement; nobody hears how it ends.
    void show();
    // Shows the named placement; `onResult` gets how it ended, at the end of a later frame.
    void show(std::string placement, ResultCallback onResult);

    bool showing() const { return active_.has_value(); }
    // Every show request of the run, oldest first.
    const std::vector<AdShow>& shows() const { return shows_; }
    void clearShows();

    void lateUpdate() override;

private:
    struct Pending {
        size_t record;  // number of its record in the run (see recordOf)
        long frame;     // frame in which it was asked for; delivered in a later one
        ResultCallback onResult;
    };

    void request(std::string placement, bool byDefault, ResultCallback onResult);
    long frameCount() const;
    AdShow* recordOf(size_t record);
    void finish(Pending& pending, AdResult result);
    void holdGameWhileCovered();

    AdsSettings settings_;
    std::unique_ptr<AdPresenter> presenter_;
    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = false;
    std::optional<Pending> active_;  // the ad on screen
    std::vector<Pending> refused_;   // shows that could not be presented, waiting to report Failed
    std::vector<AdShow> shows_;
    size_t clearedShows_ = 0;  // records dropped by clearShows, so numbers of later records stay valid
    bool holdingGame_ = false;  // the game suspended for an ad on screen
};

}  // namespace eng
