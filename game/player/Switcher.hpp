#pragma once
// The weapon showcase: one gun of a list shown at a time. "1" steps to the previous gun and "2" to the
// next (both wrap), each after holstering the shown gun for its `switchTime`; the overlay names the
// shown gun ("[ 2 / 8 ] : RPG", the text `WeaponLabel`) beside the keys' help. Quick presses are not
// guarded: each starts its own step, so they skip several guns.
//
// `WeaponAnimation` is each gun's own animation: draw on "TakeIn", holster on "TakeOut" (over
// `switchTime`), fire on the left mouse button and reload on R while it is drawn.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

class WeaponAnimation : public eng::Component {
public:
    float switchTime = 0.5f;  // the holster's length, seconds
    float drawTime = 0.4f;
    float recoil = 0.06f;     // how far a shot kicks the gun back, metres
    float reloadTime = 1.2f;
    eng::AudioClipPtr fireSound;
    eng::AudioClipPtr reloadSound;

    enum class State { Holstered, Drawing, Ready, Holstering };
    State state() const { return state_; }
    int shotsFired() const { return shots_; }
    int reloads() const { return reloads_; }
    bool reloading() const { return reloadLeft_ > 0; }

    void Awake() override;
    void Update() override;
    bool OnMessage(std::string_view message) override;

private:
    void pose();
    void play(const eng::AudioClipPtr& clip);

    State state_ = State::Holstered;
    float progress_ = 0;    // of the draw or holster, 0..1
    float kick_ = 0;        // recoil left, 0..1
    float reloadLeft_ = 0;  // seconds
    int shots_ = 0;
    int reloads_ = 0;
    eng::Vec3 rest_{0};
};

class Switcher : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> weapons;
    int weapIndex = 0;
    eng::Ref<WeaponAnimation> ct;      // the shown gun's, refreshed each frame
    eng::Ref<eng::ui::Text> WeaponLabel;

    void Start() override;
    void Update() override;

    // "[ i / n ] : NAME" of the shown gun.
    std::string label() const;

private:
    eng::Routine step(float t, int direction);
    void show(int index);
};

}  // namespace game
