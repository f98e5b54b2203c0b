#pragma once
// What makes the helicopter and the sky diver look alive in the window: the rotors turning (and
// winding down once the helicopter is brought down) and the parachute folding away after landing.
// Both only move their own objects; the renderer draws them as any other shapes.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace eng {
class Animator;
class AudioSource;
class GameObject;
}  // namespace eng

namespace game {

class HeliAIController;

class HeliRotors : public eng::Component {
public:
    eng::Ref<eng::GameObject> mainRotor;  // turns about its own y axis
    eng::Ref<eng::GameObject> tailRotor;  // turns about its own x axis
    eng::Ref<HeliAIController> heli;      // its fall winds the rotors down
    eng::Ref<eng::AudioSource> rotorSound;
    float mainDegreesPerSecond = 1100;
    float tailDegreesPerSecond = 2400;

    void Update() override;

private:
    float spin_ = 1;  // share of the full rotor speed
};

// Folds the canopy once the parachute's animator is switched on (the diver has landed).
class ParachuteFold : public eng::Component {
public:
    eng::Ref<eng::Animator> parachuteAnim;
    eng::Ref<eng::GameObject> canopy;
    float foldSeconds = 1.2f;

    void Update() override;

private:
    float folded_ = 0;  // 0 open, 1 gone
};

}  // namespace game
