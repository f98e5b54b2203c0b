#pragma once
// An automatic door: sits on the trigger zone of a doorway and swings its leaves open when an object
// with one of `tags` walks into the zone, shut when it walks out. Each leaf turns about one local axis
// between its rest rotation and an open rotation held by an empty child of the door system.
//
// The leaves move in the physics step. A swing blends the leaf's current rotation towards its target
// by a parameter that grows with `speed` per second (so it starts fast and settles), component by
// component; the blend is normalised, so a leaf never shears. A leaf stops on its target once the
// parameter reaches 1 or it lies within a twentieth of a degree of it, and is then set exactly there:
// floating point would rarely make the two equal by itself.

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class AutomaticDoorSystem : public eng::Component {
public:
    enum class Rotation { X = 0, Y = 1, Z = 2 };

    struct Door {
        std::string Name;                       // given to the open-rotation holder
        eng::Ref<eng::GameObject> EmptyObject;  // made at start: holds the open rotation
        Rotation rotation = Rotation::Y;
        eng::Ref<eng::GameObject> door;         // the leaf that turns
        float rotationValue = 90;               // open angle, degrees
        float time = 0;                         // blend parameter of the current swing
        float speed = 1;                        // growth of `time` per second
        eng::Quat StartRotation{1, 0, 0, 0};    // the leaf's rest rotation, taken at start
        bool isOpen = false;                    // opening
        bool isClose = false;                   // closing
    };

    std::vector<Door> doors;
    std::vector<std::string> tags;

    // How close (degrees) a leaf must come to its target to stop there.
    static constexpr float kSettleDegrees = 0.05f;

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void FixedUpdate() override;

private:
    bool opensFor(const eng::GameObject& object) const;
    static void turn(Door& leaf, bool open);
    void openStep();
    void closeStep();
    // Moves one leaf a step towards `target`; true when it has arrived (and stands exactly there).
    bool swing(Door& leaf, const eng::Quat& target);
};

}  // namespace game
