#pragma once
// Keeps a number of objects tagged "Enemy" alive around a point: while there are fewer than
// ObjectCount, it drops a copy of ObjectSpawn every TimeSpawn seconds of the game clock, 20 above a
// random whole-numbered point of the square of half-width Radiun, at a random whole scale of 5 to 19.
// Its own marker shape is hidden at start.

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class Spawner : public eng::Component {
public:
    eng::Ref<eng::GameObject> ObjectSpawn;  // template; without it the spawner does nothing
    float timeSpawnTemp = 0;                // game-clock time of the last spawn
    float TimeSpawn = 20;                   // seconds between spawns
    float ObjectCount = 0;                  // spawning goes on while fewer objects are tagged "Enemy"
    int Radiun = 0;                         // half-width of the spawn square

    void Start() override;
    void Update() override;
};

}  // namespace game
