#pragma once
// Sprite names the game gives to plain images that the window draws as one of its icons (see
// kIconSpritePrefix in ScreenItems.hpp), each in a colour of its own: the price tags' cash and gold,
// say. The game registers them in the run state; the screens draw them. Plain data: no GL.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace eng {

struct IconSprite {
    std::string icon;  // the icon's name ("coin")
    ui::Color color;   // faded with its image
};

struct IconSprites {
    std::map<std::string, IconSprite, std::less<>> bySprite;

    const IconSprite* find(std::string_view sprite) const {
        auto it = bySprite.find(sprite);
        return it != bySprite.end() ? &it->second : nullptr;
    }
    static IconSprites& of(Application& app) { return app.runState<IconSprites>(); }
};

}  // namespace eng
