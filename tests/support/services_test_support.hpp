#pragma once
// Stand-ins for the screens the services facade reports to, and a run with a facade in its scene.
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/VideoAdService.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "game/services/IntegrationManager.hpp"

namespace servicestest {

inline constexpr const char* kGameId = "3481736";
inline constexpr const char* kZone = "rewardedVideo";

// The results panel: keeps every answer to its double-reward requests.
class ResultsPanelDouble : public eng::Component, public game::DoubleRewardReceiver {
public:
    std::vector<std::string> messages;
    void doubleReward(const std::string& msg) override { messages.push_back(msg); }
};

// The menu hub: holds the pop-up template.
class MenuHubDouble : public eng::Component, public game::CashRewardHost {
public:
    eng::Ref<eng::GameObject> popup;
    eng::GameObject* rewardPopUpTemplate() const override { return popup.get(); }
};

// The shared pop-up: keeps what it was filled with.
class PopUpDouble : public eng::Component, public game::PopUpContent {
public:
    std::string title, msg, buttonText, action;
    void setPopUp(const std::string& label, const std::string& des, const std::string& btnText,
                  const std::string& act) override {
        title = label;
        msg = des;
        buttonText = btnText;
        action = act;
    }
};

inline eng::GameObject& makePopUpTemplate(eng::Application& app, const std::string& name) {
    eng::GameObject& t = app.createTemplate(name);
    t.addComponent<PopUpDouble>();
    return t;
}

// Lines logged since the last clear that contain `text`, at `level`.
inline int logged(eng::LogLevel level, const std::string& text) {
    int n = 0;
    for (const eng::LogLine& line : eng::LogRecord::instance().lines())
        if (line.level == level && line.text.find(text) != std::string::npos) ++n;
    return n;
}

inline int loggedAtAnyLevel(const std::string& text) {
    return logged(eng::LogLevel::Message, text) + logged(eng::LogLevel::Warning, text) +
           logged(eng::LogLevel::Error, text);
}

// Keeps its ad on for a number of frames, then reports what was planned.
class FramesPresenter : public eng::AdPresenter {
public:
    explicit FramesPresenter(int frames) : frames_(frames) {}
    void begin(const eng::AdShow&, eng::AdResult planned) override {
        planned_ = planned;
        left_ = frames_;
    }
    std::optional<eng::AdResult> advance(float) override {
        if (--left_ > 0) return std::nullopt;
        return planned_;
    }

private:
    int frames_;
    int left_ = 0;
    eng::AdResult planned_ = eng::AdResult::Finished;
};

// A run whose scene "Facade" holds a started facade (ads initialised) and, on request, the screens.
struct FacadeRun {
    eng::Application app;
    eng::Ref<game::IntegrationManager> facade;

    FacadeRun() {
        eng::LogRecord::instance().clear();
        app.registerScene("Facade", 0, [this](eng::Application& a) {
            auto& f = a.createObject("IntegrationManager").addComponent<game::IntegrationManager>();
            f.hasVantaAds = true;
            f.VantaAds_AndroidID = kGameId;
            f.VantaAds_zoneID = kZone;
            f.CanvasObj = &a.createObject("Canvas");
            facade = &f;
        });
        app.registerScene("Elsewhere", 1, [](eng::Application& a) { a.createObject("ElsewhereMarker"); });
        app.loadScene("Facade");
        app.frame();  // builds the scene
        app.frame();  // the facade's first frame
    }

    eng::VideoAdService& ads() { return eng::VideoAdService::of(app); }
    ResultsPanelDouble& addResultsPanel() { return app.createObject("GameUp Menu").addComponent<ResultsPanelDouble>(); }
    MenuHubDouble& addMenuHub() {
        auto& hub = app.createObject("GameController").addComponent<MenuHubDouble>();
        hub.popup = &makePopUpTemplate(app, "GenericPopUp");
        return hub;
    }
};

}  // namespace servicestest
