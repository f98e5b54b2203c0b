#pragma once
// A boot loader: loads the menu scene "Main" at its first frame and shows the progress in its bar.

#include <memory>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

class StartGame : public eng::Component {
public:
    eng::Ref<eng::ui::Image> Bar;             // filled image; its fill follows the load
    std::shared_ptr<eng::AsyncOperation> op;  // the load, from the first frame on

    void Start() override;
    void Update() override;
};

}  // namespace game
