#pragma once
// Moves its object along a path of waypoints at a constant speed, in straight lines, in the frame's
// Update by the scaled frame time (a time scale of 0 holds it). The helicopters fly their routes with it.
//
// Rules:
//   - startMove() begins at waypoint 0: the object jumps there (or, with `moveToPath`, travels there
//     from where it is) and reaches it in its next Update;
//   - on reaching waypoint i the mover makes i its currentIndex, calls the waypoint listeners, and only
//     then waits (the wait for i, read after the listeners ran, or `waitAll`) before leaving for the next;
//   - at the end of the path: None stops there, Loop heads back to waypoint 0, PingPong turns back;
//   - stop() holds the object where it is, in the middle of a leg or a wait; resume() carries on.
// Waypoints given as objects are followed where those objects are; a destroyed one keeps its last place.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

namespace eng {

enum class PathLoop { None, Loop, PingPong };

class PathMover : public Component {
public:
    float speed = 5;  // units per second
    PathLoop loopType = PathLoop::None;
    bool faceTravelDirection = false;  // turn the object to look where it is heading
    bool moveToPath = false;
    bool startOnStart = false;  // startMove() when the component starts
    float waitAll = 0;          // wait at every waypoint that has none of its own

    void setPath(std::vector<Vec3> points);
    void setPath(const std::vector<GameObject*>& waypoints);
    size_t waypointCount() const { return waypoints_.size(); }
    Vec3 waypointPosition(size_t index) const;

    // Per-waypoint waits; a negative value falls back to waitAll.
    void setWait(size_t index, float seconds);
    float waitAt(size_t index) const;
    void clearWaits() { waits_.clear(); }

    void startMove();
    void stop();
    void resume();
    bool isMoving() const { return running_; }
    bool isWaiting() const { return running_ && waitLeft_ > 0; }
    bool finished() const { return finished_; }
    int currentIndex() const { return currentIndex_; }

    // Listeners told of each waypoint reached. A listener bound to a component method follows copies of
    // the object made by instantiate, as a template's wiring should.
    template <class T>
    void onWaypointReached(T& target, void (T::*method)()) {
        listeners_.push_back({Ref<Component>(&target), [method](Component* c, int) { (static_cast<T*>(c)->*method)(); }, false});
    }
    void onWaypointReached(std::function<void(int index)> fn) {
        listeners_.push_back({Ref<Component>(), [fn = std::move(fn)](Component*, int i) { fn(i); }, true});
    }

    // Moves the object by `seconds` of travel (Update calls it with the frame time).
    void advance(float seconds);

    void Start() override;
    void Update() override;

private:
    struct Waypoint {
        Ref<GameObject> object;
        Vec3 point{0};  // the point itself, or the object's last known position
    };
    struct Listener {
        Ref<Component> target;
        std::function<void(Component*, int)> call;
        bool free = false;
    };

    Vec3 refreshedPosition(size_t index);
    void arrive();           // at the target waypoint
    bool pickNext();         // chooses the waypoint after the current one; false at the end of the path
    void notify(int index);

    std::vector<Waypoint> waypoints_;
    std::vector<float> waits_;
    std::vector<Listener> listeners_;
    int currentIndex_ = -1;  // the waypoint last reached
    int targetIndex_ = -1;   // the waypoint being travelled to
    int direction_ = 1;      // ping-pong: +1 forwards, -1 backwards
    float waitLeft_ = 0;
    bool running_ = false;
    bool finished_ = false;
    bool arrivePending_ = false;  // jumped onto waypoint 0; it counts as reached in the next Update
};

}  // namespace eng
