#pragma once
// What the level tests share: the errors a step logged, and whether an agent can walk between two points
// of the current navigation mesh.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/Navigation.hpp"

namespace leveltest {

inline std::vector<std::string> loggedErrors() {
    std::vector<std::string> errors;
    for (const eng::LogLine& line : eng::LogRecord::instance().lines())
        if (line.level == eng::LogLevel::Error) errors.push_back(line.text);
    return errors;
}

// Sends a fast agent from `from` to `to` and says whether it got there (within `tolerance` on the ground
// plane and 1 unit in height). An unreachable target leaves the agent at the nearest reachable point, so
// a false here means no path joins the two.
inline bool walks(eng::Application& app, const eng::Vec3& from, const eng::Vec3& to, float tolerance = 0.6f) {
    eng::GameObject& walker = app.createObject("Test Walker");
    walker.transform().setPosition(from);
    auto& agent = walker.addComponent<eng::NavMeshAgent>();
    agent.speed = 40;
    agent.acceleration = 0;
    bool arrived = false;
    if (agent.isOnNavMesh() && agent.setDestination(to)) {
        for (int frame = 0; frame < 1200 && agent.remainingDistance() > 0.05f; ++frame) app.frame(1.f / 60.f);
        eng::Vec3 at = walker.transform().position();
        arrived = std::hypot(at.x - to.x, at.z - to.z) <= tolerance && std::abs(at.y - to.y) <= 1.f;
    }
    app.destroy(walker);
    app.frame(1.f / 60.f);
    return arrived;
}

// Whether the mesh holds a point within `reach` of `point`.
inline bool onMesh(eng::Application& app, const eng::Vec3& point, float reach = 0.6f) {
    return eng::Navigation::of(app).samplePosition(point, reach).has_value();
}

}  // namespace leveltest
