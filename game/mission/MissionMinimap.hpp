#pragma once
// The mission HUD's minimap: the player at its centre, ahead up, and a marker on every enemy in play:
// riflemen (the roof snipers and rocket launchers among them) red, walkers orange, cars and
// helicopters amber. A marker shows while its enemy's step is active (the map hides the markers of
// inactive objects) and goes when the enemy dies. Sky divers keep the markers they set themselves.
// Drawn by the window's first-person overlay (docs/screens.md).

#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class MissionMinimap : public eng::Component {
public:
    static constexpr float kRange = 120;          // metres from the player to the map's edge
    static constexpr float kRefreshSeconds = 0.5f;  // how often new enemies and deaths are looked for

    static constexpr eng::Vec4 kRiflemanColor{0.95f, 0.2f, 0.15f, 1};
    static constexpr eng::Vec4 kWalkerColor{1, 0.55f, 0.15f, 1};
    static constexpr eng::Vec4 kVehicleColor{1, 0.8f, 0.2f, 1};
    static constexpr float kMarkerSize = 30;

    eng::Ref<eng::GameObject> player;  // the map's centre

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Marks the enemies in play and unmarks the dead ones, now.
    void refresh();

private:
    void mark(eng::GameObject& enemy, bool alive, const eng::Vec4& color);

    bool isMine(const eng::GameObject& enemy) const;

    std::vector<eng::Ref<eng::GameObject>> marked_;  // null once their object is gone
    double nextRefresh_ = 0;
};

}  // namespace game
