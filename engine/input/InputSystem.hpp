#pragma once
// The game's input: devices in, named buttons and axes out, into the run's core Input
// (Application::input()), where components read them with getButton("Fire"), getAxis("Mouse X"),
// getKeyDown("Escape") and so on.
//
// Every kind of input comes in through the same calls: the window's SDL event pump, the automation
// runner and the bots all call keyDown/keyUp/mouseMotion/mouseWheel/mouseButton, and the touch layer
// (TouchControls) and on-screen buttons call the virtual ones. So a button pressed by a script behaves
// exactly as one pressed by a player. Input reported between frames belongs to the next frame; mouse
// motion and wheel add up within a frame and read 0 again in the frame after.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Application.hpp"
#include "engine/input/InputBindings.hpp"

namespace eng {

class TouchControls;

class InputSystem : public System {
public:
    explicit InputSystem(InputBindings bindings = InputBindings::defaults());
    ~InputSystem() override;

    // The run's input system; added, with the default bindings, on first use.
    static InputSystem& of(Application& app);

    const InputBindings& bindings() const { return bindings_; }
    void setBindings(InputBindings bindings);

    // --- devices ---
    void keyDown(std::string_view key);  // a key already held is not pressed again
    void keyUp(std::string_view key);
    void mouseMotion(float dx, float dy);     // pixels; dy grows downwards, as the window reports it
    void mouseWheel(float dy);                // notches; positive scrolls away from the player
    void mouseButton(int index, bool down);   // 0 left, 1 right, 2 middle: the keys "Mouse0".."Mouse2"
    void pointerMoved(Vec2 screenPos);        // pixels from the top-left; ignored while the cursor is locked
    // Lets go of every key, mouse button, virtual button and the joystick (the window lost focus).
    void releaseAll();

    // --- virtual controls ---
    void virtualButton(std::string_view button, bool down);
    // The touch joystick's share of a key axis ("Horizontal", "Vertical"), -1 to 1.
    void setVirtualAxis(std::string_view axis, float value);
    // A drag on the touch look pad, in pixels (dy grows downwards): turns the view like the mouse.
    void lookDelta(float dx, float dy);
    TouchControls& touch() { return *touch_; }

    // --- cursor ---
    // A locked cursor stays at the centre of the screen (the window also hides it and reports motion
    // only); visibility is a separate switch, as the game sets both.
    void setCursorLocked(bool locked);
    bool cursorLocked() const { return app().input().cursorLocked; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }

    Input& input() { return app().input(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameSet = std::unordered_set<std::string, Hash, std::equal_to<>>;

    void refreshButtonsOf(std::string_view key);
    void refreshButton(std::string_view button);
    void refreshAxesOf(std::string_view key);
    void refreshAxis(const KeyAxis& axis);
    bool anyHeld(const std::vector<std::string>& keys) const;

    InputBindings bindings_;
    NameSet keysHeld_;
    NameSet virtualHeld_;
    std::unordered_map<std::string, float, Hash, std::equal_to<>> virtualAxes_;
    std::unique_ptr<TouchControls> touch_;
    bool cursorVisible_ = true;
};

}  // namespace eng
