#pragma once
// The cash, gold and energy particle effects of the menus. Show("cash") or Show("gold") plays that
// burst for one second; Show("energy") plays the energy effect with its children until something
// stops it. Buttons and screens call Show; the mission selection keeps this component in its field
// `Effects`.

#include <string>

#include "engine/core/Application.hpp"
#include "engine/effects/ParticleEffect.hpp"

namespace game {

class UIEffects : public eng::Component {
public:
    eng::Ref<eng::ParticleEffect> CashEffect;
    eng::Ref<eng::ParticleEffect> GoldEffect;
    eng::Ref<eng::ParticleEffect> EnergyEffect;
    bool isGoldEffect = false;  // the gold effect runs on its timer
    bool isCashEffect = false;
    float timerGold = 0;        // how long it has run
    float timerCash = 0;

    // "gold", "cash" or "energy"; any other name does nothing. Showing a timed effect again restarts
    // the particles but not the timer, so it still stops one second after it was first shown.
    void Show(const std::string& typeOfEffect);

    void OnEnable() override;
    void Update() override;

private:
    void runTimer(bool& running, float& timer, eng::Ref<eng::ParticleEffect>& effect);
};

}  // namespace game
