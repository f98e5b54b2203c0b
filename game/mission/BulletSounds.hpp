#pragma once
// The sounds of an enemy bullet in flight: the crack as it passes close by the player's ear (the
// audio listener), and the strike where it hits something other than the player (his hit is told by
// the HUD). On the riflemen's bullet template, beside its bulletNormal.

#include <optional>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace eng {
struct Collision;
}

namespace game {

class BulletSounds : public eng::Component {
public:
    static constexpr float kCrackMetres = 4;  // passing nearer than this cracks

    eng::AudioClipPtr crack;  // the bank's "RifleCrack" when unset

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    // How near the straight path from `from` to `to` passes `ear`, and where; nothing when the nearest
    // point is either end (the bullet has not yet passed, or passed in an earlier step).
    struct PassBy {
        float distance;
        eng::Vec3 point;
    };
    static std::optional<PassBy> passBy(const eng::Vec3& from, const eng::Vec3& to, const eng::Vec3& ear);

private:
    eng::Vec3 last_{0};
    bool cracked_ = false;
};

}  // namespace game
