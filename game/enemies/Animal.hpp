#pragma once
// A wild animal of a level (deer, bear, rhino, rabbit): it picks a random reachable point of the
// navigation mesh, stands idle there a few seconds, walks to it at its species' pace and picks the next
// point when it comes close. How far it roams depends on the series being played ("CurrentSeries"):
// around itself within 30 in the rifle series; around the player (when it is far from him) or itself
// in the shotgun series; around the world origin otherwise.
//
// Clips are played by cross-fading on the object's ClipPlayer; a deer wears one of its skins at random.
// A shot (or a blast) fells it: it falls dead and stands still. An animal is no enemy: its death pays
// nothing, counts no kill and is reported to nobody.

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/fpskit/DamageReceivers.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "game/level/LevelData.hpp"

namespace game {

// A skin: the colour and material name a deer's coat is drawn with.
struct AnimalSkin {
    eng::Vec4 color{1, 1, 1, 1};
    std::string material;
};

class Animal : public eng::Component, public eng::fps::HitReceiver {
public:
    Animals TypeOfAnimal = Animals::Deer;
    eng::Ref<eng::ClipPlayer> anim;  // found on the object at start
    float walkRadius = 5;
    bool isStop = false;  // standing idle
    std::vector<std::string> walkAnim;
    std::vector<std::string> idleAnim;
    eng::Vec3 currTarget{0};
    eng::Ref<eng::NavMeshAgent> agent;  // found on the object at start
    std::vector<AnimalSkin> Mats;       // a deer's skins
    eng::Ref<eng::ShapeRenderer> Skin;  // wears the chosen skin
    eng::Ref<eng::GameObject> player;   // found at start: the object tagged "Player"
    int indexOfWalk = 0;
    int indexOfIdle = 0;

    std::string deathAnim = "Die";  // played once when it is shot
    bool dead = false;

    // Target draws that may fail (no mesh within reach) before the routine waits a frame and tries again.
    static constexpr int kTargetTries = 8;
    static constexpr float kStandSeconds = 5;
    static constexpr float kArriveDistance = 5;

    // The walking pace of a species (units per second).
    static float speedOf(Animals species);

    void Start() override;
    void Update() override;

    // A random point to wander to, by the series' roaming rule; +infinity when the mesh has no point
    // within reach of the draw.
    eng::Vec3 GetRandomPos();
    eng::Routine RandomWalk();

    // Any bullet or blast fells it.
    void damageHit(float damage) override;

private:
    void playLooped(const std::vector<std::string>& clips, int index);

    // Its own draws (taken at start): wildlife never changes what the run's other draws give.
    eng::Random random_{0};
};

}  // namespace game
