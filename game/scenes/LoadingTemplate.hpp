#pragma once
// The loading overlay's template, for scenes that change scene through it. Its copies are named
// "Loading..." by whoever makes them (see game/services/Loading.hpp).

#include "engine/core/Application.hpp"

namespace game {

// A template, made in the scene being built (it goes with that scene): a screen-wide dimmer that keeps
// clicks off the screen below, a caption and the bar whose fill shows the load's progress.
eng::GameObject& buildLoadingTemplate(eng::Application& app);

}  // namespace game
