/*
 * Flies an object along a list of waypoints at a steady speed, with waits and loops. startMove()
 * sets the first target, and advance() then spends each frame's time on travel and waiting. Each
 * arrival goes through arrive(), which tells the listeners before pickNext() chooses the next
 * target or ends the flight. Setting a path stops the flight, and it takes startMove() to begin
 * the new one.
 */
#include "engine/effects/PathMover.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"

namespace eng {

void PathMover::setPath(std::vector<Vec3> points) {
    waypoints_.clear();
    for (const Vec3& p : points) waypoints_.push_back({nullptr, p});
    stop();
    // A target of -1 makes resume() do nothing until startMove() has run on the new path.
    currentIndex_ = targetIndex_ = -1;
    finished_ = false;
}

void PathMover::setPath(const std::vector<GameObject*>& objects) {
    std::vector<Vec3> points;
    for (GameObject* o : objects) points.push_back(o ? o->transform().position() : Vec3(0));
    setPath(points);
    // Attached afterwards because the other overload rebuilds the list. A null entry stays a fixed
    // waypoint at the world origin.
    for (size_t i = 0; i < objects.size(); ++i) waypoints_[i].object = objects[i];
}

Vec3 PathMover::waypointPosition(size_t index) const {
    const Waypoint& w = waypoints_.at(index);
    return w.object ? w.object->transform().position() : w.point;
}

Vec3 PathMover::refreshedPosition(size_t index) {
    Waypoint& w = waypoints_.at(index);
    // Stores the place as well, so if the object reference becomes null the flight still heads for
    // where it was last seen.
    if (w.object) w.point = w.object->transform().position();
    return w.point;
}

void PathMover::setWait(size_t index, float seconds) {
    // Skipped entries get -1, meaning not set, and fall back to waitAll; a 0 is a real setting and
    // means no wait.
    if (waits_.size() <= index) waits_.resize(index + 1, -1.f);
    waits_[index] = seconds;
}

float PathMover::waitAt(size_t index) const {
    if (index < waits_.size() && waits_[index] >= 0) return waits_[index];
    return waitAll;
}

void PathMover::startMove() {
    running_ = false;
    finished_ = false;
    currentIndex_ = -1;
    waitLeft_ = 0;
    direction_ = 1;
    arrivePending_ = false;
    if (waypoints_.empty()) return;
    targetIndex_ = 0;
    running_ = true;
    if (!moveToPath) {
        transform().setPosition(refreshedPosition(0));
        // The arrival at the first waypoint is reported by the next advance(), not from inside
        // this call.
        arrivePending_ = true;
    }
}

void PathMover::stop() { running_ = false; }

void PathMover::resume() {
    if (!finished_ && targetIndex_ >= 0) running_ = true;
}

void PathMover::notify(int index) {
    auto copy = listeners_;  // a listener may add another
    for (auto& l : copy) {
        if (l.free)
            l.call(nullptr, index);
        else if (Component* c = l.target.get())
            l.call(c, index);
    }
}

bool PathMover::pickNext() {
    int n = int(waypoints_.size());
    switch (loopType) {
        case PathLoop::None:
            if (currentIndex_ + 1 >= n) return false;
            targetIndex_ = currentIndex_ + 1;
            return true;
        case PathLoop::Loop:
            targetIndex_ = (currentIndex_ + 1) % n;
            return true;
        case PathLoop::PingPong:
            if (n < 2) return false;
            // Turns round at either end: three waypoints are visited 0, 1, 2, 1, 0. A single one
            // has nowhere to turn, hence the check above.
            if (currentIndex_ + direction_ < 0 || currentIndex_ + direction_ >= n) direction_ = -direction_;
            targetIndex_ = currentIndex_ + direction_;
            return true;
    }
    return false;
}

void PathMover::arrive() {
    currentIndex_ = targetIndex_;
    notify(currentIndex_);
    if (!running_) return;  // a listener stopped the flight
    waitLeft_ = std::max(0.f, waitAt(size_t(currentIndex_)));
    // The next target is picked in advance() once the wait has run out.
    if (waitLeft_ > 0) return;
    if (!pickNext()) {
        running_ = false;
        finished_ = true;
    }
}

void PathMover::advance(float seconds) {
    if (!running_ || seconds <= 0) return;
    if (arrivePending_) {
        arrivePending_ = false;
        arrive();
    }
    // Time left over after an arrival goes into the next leg, so the pace does not depend on the
    // frame rate. At speed 10 with 0.5 s and a waypoint 3 units away, 0.3 s is used up and 0.2 s
    // flies on.
    float budget = seconds;
    // Waypoints on top of each other are reached without travel; never more than a lap of them a call.
    size_t arrivalsLeft = 2 * waypoints_.size() + 2;
    while (running_ && budget > 0 && arrivalsLeft > 0) {
        if (waitLeft_ > 0) {
            float w = std::min(budget, waitLeft_);
            waitLeft_ -= w;
            budget -= w;
            if (waitLeft_ > 0) break;
            waitLeft_ = 0;
            if (!pickNext()) {
                running_ = false;
                finished_ = true;
            }
            continue;
        }
        // Checked after the wait, so waits still run down while the speed is 0.
        if (speed <= 0) break;
        Vec3 target = refreshedPosition(size_t(targetIndex_));
        Vec3 position = transform().position();
        Vec3 delta = target - position;
        float distance = glm::length(delta);
        if (faceTravelDirection && distance > 1e-5f) transform().setRotation(lookRotation(delta / distance));
        float reach = speed * budget;
        // Also true at distance 0, which keeps the division in the other branch away from zero.
        if (reach >= distance) {
            transform().setPosition(target);
            budget -= distance / speed;
            --arrivalsLeft;
            arrive();
        } else {
            transform().setPosition(position + delta * (reach / distance));
            budget = 0;
        }
    }
}

void PathMover::Start() {
    if (startOnStart) startMove();
}

void PathMover::Update() { advance(time().deltaTime); }

}  // namespace eng
