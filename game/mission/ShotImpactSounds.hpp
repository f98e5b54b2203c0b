#pragma once
// Where the player's bullets land, heard: after each shot of any of his guns, the strike on what each
// bullet met (stone, metal, wood, glass, earth, water), at the point it landed. Bullets that reached
// an enemy leave the sound to him (his hit zone and his voice). A shotgun's pellets sound a few
// strikes, not eight. On the player's body, beside the kit's weapons.

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/fpskit/Weapon.hpp"

namespace game {

class ShotImpactSounds : public eng::Component {
public:
    static constexpr size_t kMostStrikesPerShot = 3;

    void LateUpdate() override;

private:
    struct Seen {
        eng::Ref<eng::fps::Weapon> weapon;
        double shotAt;
    };
    std::vector<Seen> seen_;
};

}  // namespace game
