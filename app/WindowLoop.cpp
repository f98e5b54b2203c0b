#include "app/WindowLoop.hpp"

#include <chrono>

#include "app/StopSignals.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/FrameTarget.hpp"
#include "engine/platform/MotionBlurPass.hpp"
#include "engine/platform/SceneRenderer.hpp"
#include "engine/platform/ScreenLayer.hpp"
#include "engine/platform/SdlEventPump.hpp"
#include "engine/platform/UiRenderer.hpp"
#include "engine/render/RenderSettings.hpp"
#include "game/services/DisplaySettings.hpp"
#include "game/services/PlayerSettings.hpp"

namespace longshot {
namespace {

// A frame that took longer than this (a stall, a breakpoint) counts as this long for the game.
constexpr float kLongestFrame = 0.1f;

// Presents each frame the automation runner runs, at the end of its LateUpdate step.
class ScriptFramePresenter : public eng::System {
public:
    void lateUpdate() override {
        WindowFrames* frames = app().runState<WindowRunState>().frames;
        if (!frames) return;
        if (!frames->window().pumpWindowEventsOnly()) app().quit();
        frames->present(app().time().unscaledDeltaTime);
        frames->window().waitForFrameCap();
    }
};

}  // namespace

struct WindowFrames::Gpu {
    explicit Gpu(int samples) : target(samples) {}
    eng::FrameTarget target;
    eng::SceneRenderer scene;
    eng::MotionBlurPass blur;
    eng::ScreenLayer screens;
};

WindowFrames::WindowFrames(eng::Application& app, eng::Window& window, WindowHooks hooks, std::filesystem::path dataDir)
    : app_(app), window_(window), hooks_(std::move(hooks)), dataDir_(std::move(dataDir)),
      gpu_(std::make_unique<Gpu>(window.samples())) {
    if (hooks_.setUpScreens) hooks_.setUpScreens(app_);
    // The renderer decides the default graphics quality: low on a software rasteriser.
    app_.runState<game::RendererInfo>() =
        game::RendererInfo::describe(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    game::applyGraphicsQuality(app_);
    app_.setScreenSize(window_.drawableSize());
    app_.runState<WindowRunState>().frames = this;
}

WindowFrames::~WindowFrames() {
    if (app_.runState<WindowRunState>().frames == this) app_.runState<WindowRunState>().frames = nullptr;
}

void WindowFrames::present(float realSeconds) {
    // The game may change its vertical sync at any time (the start-up screen turns it off).
    const int vSync = app_.runState<game::DisplaySettings>().vSyncCount;
    if (vSync != window_.vSyncRequested()) window_.setVSync(vSync);

    const eng::Vec2 size = window_.drawableSize();
    app_.setScreenSize(size);
    lastView_ = eng::sceneView(app_, size);
    // The quality's multisampling, no more than the window allows.
    gpu_->target.setSamples(std::min(window_.samples(), app_.runState<eng::RenderSettings>().multisampling));
    gpu_->target.begin(size);
    gpu_->screens.begin(size, realSeconds);
    if (hooks_.drawScreens) hooks_.drawScreens(app_, lastView_);
    gpu_->screens.finish();
    // The kept scene under the same screens: the last picture is this frame's, as it stands.
    if (sceneMayBeShownAgain() && gpu_->screens.sameAsLastFrame() && gpu_->target.showPictureAgain()) {
        ++framesSinceKept_;
        ++reusedScenes_;
        ++unchangedPictures_;
    } else {
        drawScene();
        gpu_->screens.draw();
    }
    gpu_->target.finishAndShow();
    ++presented_;

    if (window_.takeScreenshotRequest()) {
        const std::filesystem::path file = eng::nextScreenshotPath(dataDir_, std::chrono::system_clock::now());
        if (writeScreenshot(file)) eng::logMessage("Screenshot written to {}", file.string());
    }
    window_.swap();
}

// A camera that asks for it (the menu's slow backdrop) has its scene drawn every few frames and the
// kept drawing shown in between; a new scene or a jump of the view is drawn at once.
bool WindowFrames::sceneMayBeShownAgain() const {
    return keptSceneName_ == app_.sceneName() && eng::mayShowAgain(keptView_, framesSinceKept_, lastView_);
}

void WindowFrames::drawScene() {
    if (sceneMayBeShownAgain() && gpu_->target.showKeptScene()) {
        ++framesSinceKept_;
        ++reusedScenes_;
        return;
    }
    gpu_->scene.draw(app_, lastView_);
    gpu_->blur.apply(gpu_->target.drawFramebuffer(), int(gpu_->target.size().x), int(gpu_->target.size().y),
                     lastView_.motionBlur);
    if (lastView_.redrawEvery > 1) {
        gpu_->target.keepScene();
        keptView_ = lastView_;
        keptSceneName_ = app_.sceneName();
        framesSinceKept_ = 0;
    } else {
        gpu_->target.forgetScene();
        keptSceneName_.clear();
    }
}

const eng::SceneDrawStats& WindowFrames::sceneStats() const { return gpu_->scene.stats(); }

long WindowFrames::keptScreens() const { return gpu_->screens.keptFrames(); }

eng::Image WindowFrames::lastPicture() const { return gpu_->target.readPicture(); }

bool WindowFrames::writeScreenshot(const std::filesystem::path& file) const { return eng::writePng(lastPicture(), file); }

long runWindowed(eng::Application& app, WindowFrames& frames) {
    StopSignals signals;
    eng::Window& window = frames.window();
    long count = 0;
    double seconds = window.waitForFrameCap();
    while (!app.quitRequested()) {
        if (StopSignals::requested()) {
            app.quit();
            break;
        }
        const auto& pump = frames.hooks().pumpEvents;
        const bool open = pump ? pump(app, window) : window.pumpWindowEventsOnly();
        if (!open || window.closeRequested()) {
            app.quit();
            break;
        }
        app.setScreenSize(window.drawableSize());
        const float dt = std::min(float(seconds), kLongestFrame);
        app.frame(dt > 0 ? dt : 1.f / 60.f);
        ++count;
        frames.present(dt);
        seconds = window.waitForFrameCap();
    }
    return count;
}

WindowHooks defaultWindowHooks() {
    WindowHooks hooks;
    hooks.pumpEvents = [](eng::Application& app, eng::Window& window) { return eng::pumpSdlEvents(app, window); };
    hooks.setUpScreens = [](eng::Application& app) { eng::setUpScreens(app); };
    hooks.drawScreens = [](eng::Application& app, const eng::RenderView& view) { eng::drawScreens(app, view); };
    return hooks;
}

void presentEveryFrame(eng::Application& app, WindowFrames& frames) {
    app.runState<WindowRunState>().frames = &frames;
    if (!app.system<ScriptFramePresenter>()) app.addSystem<ScriptFramePresenter>();
}

}  // namespace longshot
