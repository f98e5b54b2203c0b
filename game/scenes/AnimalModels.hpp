#pragma once
// The level's animals as scene objects: each species a low-poly four-legged body of its own
// proportions and colours, with its clips, its navigation agent and its Animal behaviour.
//
//   <animal name>      Animal, AnimalBody, ClipPlayer, NavMeshAgent; a BoxCollider round the body on
//                      the hit-zone layer (the player's shots reach it, enemy bullets pass)
//     Model            the drawn body (offset and rolled by AnimalBody)
//       Torso          the coat: a deer's skin goes here
//       Neck / Head    (ears, antlers, horn)
//       Leg FL, Leg FR, Leg BL, Leg BR   hips and shoulders; the leg hangs below
//       Tail

#include "engine/core/Application.hpp"
#include "game/level/LevelData.hpp"

namespace game {

// The species' clips: walk clips, idle clips and "Die".
struct AnimalClips {
    std::vector<std::string> walk;
    std::vector<std::string> idle;
};
AnimalClips clipsOf(Animals species);

eng::GameObject& buildAnimal(eng::Application& app, const AnimalData& animal, eng::GameObject* parent);

// Every animal of the level, under `root` (the level's root).
void buildLevelAnimals(eng::Application& app, const LevelData& level, eng::GameObject& root);

}  // namespace game
