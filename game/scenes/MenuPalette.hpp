#pragma once
// The colours the menu screens share, so every screen of the menu scene reads as one.

#include "engine/ui/Widgets.hpp"

namespace game::palette {

inline constexpr eng::ui::Color kMenu{0.08f, 0.1f, 0.12f, 1};
inline constexpr eng::ui::Color kPanel{0.11f, 0.14f, 0.17f, 1};
inline constexpr eng::ui::Color kCaption{0.65f, 0.7f, 0.75f, 1};
inline constexpr eng::ui::Color kBarFrame{0.15f, 0.17f, 0.2f, 1};
inline constexpr eng::ui::Color kClear{0, 0, 0, 0};
inline constexpr eng::ui::Color kShade{0.03f, 0.04f, 0.07f, 0.45f};  // over the backdrop, behind buttons

}  // namespace game::palette
