#pragma once
// Pictures drawn from models: a screen image whose `sprite` names a registered picture shows the model,
// lit and framed to fill the image, instead of the sprite's name. The game registers them (its guns,
// under the guns' names) in the run state; the window's screens draw them. Plain data: no GL.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Application.hpp"
#include "engine/render/Model.hpp"

namespace eng {

struct ModelPicture {
    std::shared_ptr<const Model> model;
    // The camera's turn as it looks at the model (degrees, as a Transform's Euler angles): the default
    // looks from the model's right side, a little from above and ahead, so a gun's muzzle points right.
    Vec3 viewAngles{12, -100, 0};
};

struct ModelPictures {
    std::map<std::string, ModelPicture, std::less<>> bySprite;

    const ModelPicture* find(std::string_view sprite) const {
        auto it = bySprite.find(sprite);
        return it != bySprite.end() && it->second.model ? &it->second : nullptr;
    }
    static ModelPictures& of(Application& app) { return app.runState<ModelPictures>(); }
};

// The layer of what the player holds in view: objects on it are drawn over the scene, from the camera,
// with the view model's own field of view and depth, so a gun never sinks into a wall and keeps its
// size whatever the zoom.
inline constexpr int kViewModelLayer = 31;

}  // namespace eng
