/*
 * Turns reported presses and releases into sets of names: held now, went down, went up. The
 * queries are plain lookups in those sets. The two edge sets grow until endFrame clears them, so
 * that call must follow the frame's readers.
 */
#include "engine/core/Input.hpp"

namespace eng {

void Input::press(std::string_view key) {
    std::string k(key);
    // A repeated press of a held key adds no second down edge.
    if (!held_.count(k)) down_.insert(k);
    held_.insert(std::move(k));
}

void Input::release(std::string_view key) {
    auto it = held_.find(key);
    if (it == held_.end()) return;
    // Copy the name before erasing, because `it` points into held_.
    up_.insert(*it);
    held_.erase(it);
}

void Input::setAxis(std::string_view axis, float value) { axes_[std::string(axis)] = value; }

void Input::addAxis(std::string_view axis, float delta) {
    std::string a(axis);
    axes_[a] += delta;
    frameAxes_.insert(std::move(a));
}

bool Input::getKey(std::string_view key) const { return held_.find(key) != held_.end(); }
bool Input::getKeyDown(std::string_view key) const { return down_.find(key) != down_.end(); }
bool Input::getKeyUp(std::string_view key) const { return up_.find(key) != up_.end(); }

float Input::getAxis(std::string_view axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.f : it->second;
}

void Input::endFrame() {
    down_.clear();
    up_.clear();
    // Relative axes (mouse motion, wheel) accumulate within one frame only.
    for (auto& a : frameAxes_) axes_[a] = 0.f;
    frameAxes_.clear();
}

}  // namespace eng
