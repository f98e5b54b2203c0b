#pragma once
// The HUD's health bar and blood flash. The kit's player body owns the player's health: the bar shows
// body health / max health each frame and the screen flashes red for 2 s after the health drops.
// Without a kit body in the scene the bar keeps a health of its own that Damage lowers.

#include "engine/core/Application.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/mission/GamePlayController.hpp"

namespace game {

class PlayerDamage : public eng::Component {
public:
    static constexpr float kFlashSeconds = 2;  // getAttack stays set this long after a hit
    static constexpr float kFadeSeconds = 0.2f;  // the blood flash fades in or out this fast, real time

    eng::Ref<GamePlayController> GC;  // found when unset
    float PlayerHealth = 100;
    eng::Ref<eng::ui::Image> HealthBar, bloodEffect;
    bool getAttack = false;  // a hit happened within the last 2 s
    eng::Ref<eng::fps::PlayerBody> body;  // the kit's body, found ("Player") when not set

    void Start() override;
    void Update() override;

    // Damage from a caller that hurts the player directly: through the kit body when there is one.
    void Damage(float dmg);

private:
    eng::fps::PlayerBody* kitBody();
    void followBody(eng::fps::PlayerBody& kit);
    void flash();
    void setFill(float fill);
    eng::Routine clearAttack();

    bool searched_ = false;
    float lastHealth_ = 0;
    bool deadReported_ = false;
    bool barReported_ = false;
    bool bloodReported_ = false;
};

}  // namespace game
