#pragma once
// A rocket or a grenade: a body that blows up (Blast.hpp) on its first contact, when its fuse burns
// down, or at the end of its life, whichever comes first; then it is gone. The clocks run in game time
// from the moment the body wakes (when it is launched).

#include <limits>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace eng::fps {

class Explosive : public Component {
public:
    float blastRadius = 5;
    float blastDamage = 100;
    float blastForce = 10;
    float fuseTime = 0;            // seconds; 0 = no fuse
    bool explodeOnContact = false;  // rockets: the first thing touched sets it off
    float maxLifetime = 10;        // seconds; it blows up at the latest this long after launch
    Ref<GameObject> effect;        // template copied where it blew up
    float effectSeconds = 3;       // the copy is removed this long after
    AudioClipPtr sound;
    // Whoever launched it (their root): never hurt by it, and whether it counts as the player's.
    Ref<GameObject> owner;

    // Blows up now, once.
    void detonate();
    bool exploded() const { return exploded_; }

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& contact) override;

private:
    double launchedAt_ = 0;
    bool exploded_ = false;
};

}  // namespace eng::fps
