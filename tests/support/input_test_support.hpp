#pragma once
// Reads input the way game components do: during Update, once per frame.
#include <string>
#include <vector>

#include "engine/core/Application.hpp"

namespace inputtest {

struct FrameView {
    bool held = false, down = false, up = false;
    float axis = 0;
};

// Records one button and one axis as seen in each frame's Update.
class Probe : public eng::Component {
public:
    Probe(std::string button, std::string axis) : button(std::move(button)), axis(std::move(axis)) {}
    std::string button, axis;
    std::vector<FrameView> frames;
    void Update() override {
        const eng::Input& in = input();
        frames.push_back({in.getButton(button), in.getButtonDown(button), in.getButtonUp(button), in.getAxis(axis)});
    }
    const FrameView& last() const { return frames.back(); }
};

}  // namespace inputtest
