#pragma once
// Keyboard, mouse and virtual-button state of the current frame. The window (or the automation runner)
// reports presses and releases; the frame loop turns them into this frame's "went down" and "went up"
// edges. Keys are named as the game names them: "Escape", "A", "H", "PageDown", "RightControl", "1".
// Axes ("Mouse X", "Mouse Y", "Mouse Scroll Wheel", "Horizontal", ...) hold this frame's value.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Math.hpp"

namespace eng {

class Input {
public:
    // Reported by the platform between frames.
    void press(std::string_view key);
    void release(std::string_view key);
    void setAxis(std::string_view axis, float value);
    void addAxis(std::string_view axis, float delta);
    void setPointer(Vec2 screenPos) { pointer_ = screenPos; }

    // Read by components during the frame.
    bool getKey(std::string_view key) const;
    bool getKeyDown(std::string_view key) const;
    bool getKeyUp(std::string_view key) const;
    bool getButton(std::string_view button) const { return getKey(button); }
    bool getButtonDown(std::string_view button) const { return getKeyDown(button); }
    bool getButtonUp(std::string_view button) const { return getKeyUp(button); }
    float getAxis(std::string_view axis) const;
    Vec2 pointer() const { return pointer_; }
    bool anyKeyDown() const { return !down_.empty(); }

    bool cursorLocked = false;

    // Frame loop: edges reported before a frame belong to that frame; clear them after it.
    void endFrame();

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Set = std::unordered_set<std::string, Hash, std::equal_to<>>;
    Set held_, down_, up_;
    std::unordered_map<std::string, float, Hash, std::equal_to<>> axes_;
    std::unordered_set<std::string, Hash, std::equal_to<>> frameAxes_;  // axes that reset each frame
    Vec2 pointer_{0, 0};
};

}  // namespace eng
