#include "game/player/Switcher.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.hpp"

namespace game {

namespace {
constexpr float kHolsterDrop = 0.35f;   // metres below the rest pose when holstered
constexpr float kHolsterTilt = 50;      // degrees the muzzle dips when holstered
constexpr float kReloadRoll = 35;       // degrees the gun rolls while it reloads
constexpr float kKickDecay = 8;         // recoil per second back to rest
}  // namespace

// ---------------------------------------------------------------------------------------------------
// WeaponAnimation

void WeaponAnimation::Awake() { rest_ = transform().localPosition(); }

void WeaponAnimation::play(const eng::AudioClipPtr& clip) {
    if (!clip || prefs().getString("Sounds") == "False") return;
    if (auto* source = gameObject().getComponent<eng::AudioSource>()) source->playOneShot(clip);
}

bool WeaponAnimation::OnMessage(std::string_view message) {
    if (message == "TakeIn") {
        state_ = State::Drawing;
        progress_ = 0;
        reloadLeft_ = 0;
        kick_ = 0;
    } else if (message == "TakeOut") {
        state_ = State::Holstering;
        progress_ = 0;
    } else {
        return false;
    }
    pose();
    return true;
}

void WeaponAnimation::Update() {
    const float dt = time().deltaTime;
    if (state_ == State::Drawing || state_ == State::Holstering) {
        const float length = state_ == State::Drawing ? drawTime : switchTime;
        progress_ = length > 0 ? std::min(1.f, progress_ + dt / length) : 1.f;
        if (progress_ >= 1) state_ = state_ == State::Drawing ? State::Ready : State::Holstered;
    }
    if (state_ == State::Ready && reloadLeft_ <= 0) {
        if (input().getKeyDown("Mouse0")) {
            ++shots_;
            kick_ = 1;
            play(fireSound);
        } else if (input().getKeyDown("R")) {
            ++reloads_;
            reloadLeft_ = reloadTime;
            play(reloadSound);
        }
    }
    kick_ = std::max(0.f, kick_ - kKickDecay * dt);
    reloadLeft_ = std::max(0.f, reloadLeft_ - dt);
    pose();
}

void WeaponAnimation::pose() {
    // How far out of the rest pose: 1 holstered, 0 drawn.
    float away = 0;
    if (state_ == State::Holstered) away = 1;
    if (state_ == State::Drawing) away = 1 - progress_;
    if (state_ == State::Holstering) away = progress_;
    const float eased = away * away * (3 - 2 * away);
    // The reload rolls the gun over and back: a sine arch over the reload's length.
    const float reloadPhase = reloadTime > 0 ? 1 - reloadLeft_ / reloadTime : 1;
    const float roll = reloadLeft_ > 0 ? kReloadRoll * std::sin(reloadPhase * 3.14159265f) : 0;
    // The showcase sees the gun from its side, muzzle towards +x: the holster drops it muzzle down, a
    // shot kicks it back along its barrel and the muzzle up, the reload rolls it about the barrel.
    transform().setLocalPosition(rest_ + eng::Vec3{-recoil * kick_, -kHolsterDrop * eased, 0});
    transform().setLocalEulerAngles({roll, 0, -kHolsterTilt * eased + 8 * kick_});
}

// ---------------------------------------------------------------------------------------------------
// Switcher

void Switcher::Start() {
    for (auto& w : weapons)
        if (w) w->setActive(false);
    if (weapons.empty()) return;
    weapIndex = std::clamp(weapIndex, 0, int(weapons.size()) - 1);
    show(weapIndex);
}

void Switcher::show(int index) {
    eng::GameObject& weapon = *weapons[size_t(index)];
    weapon.setActive(true);
    weapon.sendMessage("TakeIn");
}

std::string Switcher::label() const {
    if (weapons.empty()) return "";
    const eng::GameObject* shown = weapons[size_t(weapIndex)].get();
    return "[ " + std::to_string(weapIndex + 1) + " / " + std::to_string(weapons.size()) +
           " ] : " + (shown ? shown->name : "");
}

void Switcher::Update() {
    if (weapons.empty()) return;
    ct = weapons[size_t(weapIndex)]->getComponent<WeaponAnimation>();
    const float t = ct ? ct->switchTime : 0;
    if (input().getKeyDown("1")) startRoutine(step(t, -1));
    if (input().getKeyDown("2")) startRoutine(step(t, +1));
    if (WeaponLabel) WeaponLabel->text = label();
}

eng::Routine Switcher::step(float t, int direction) {
    weapons[size_t(weapIndex)]->sendMessage("TakeOut");
    co_await eng::wait(t);
    weapons[size_t(weapIndex)]->setActive(false);
    const int n = int(weapons.size());
    weapIndex = (weapIndex + direction + n) % n;
    show(weapIndex);
    if (WeaponLabel) WeaponLabel->text = label();
}

}  // namespace game
