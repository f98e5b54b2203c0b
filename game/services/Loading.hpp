#pragma once
// The loading overlay: a copy of the loading template that loads one scene in the background and
// shows the progress in its bar. The caller copies the template, names the copy "Loading...", calls
// levelName at once (before the overlay's first frame) and places it under its canvas. When the load is
// done the overlay removes its own object; usually the new scene has replaced it with the old one by
// then, but an overlay placed under an object that survives the change goes by itself.

#include <memory>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

class Loading : public eng::Component {
public:
    eng::Ref<eng::ui::Image> bar;            // filled image; its fill follows the load
    std::shared_ptr<eng::AsyncOperation> a;  // the load, none before levelName (or for an unknown scene)

    // Starts loading the scene of that name, or of that build index, in the background.
    void levelName(const std::string& levelName);
    void levelName(int levelNo);

    void Update() override;
};

}  // namespace game
