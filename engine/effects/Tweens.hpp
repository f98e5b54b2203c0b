#pragma once
// Tweens: values that move from where they are to a target over a time, along an ease curve. The
// results panel scales its rows in, the season carousel slides its cards, effects fade.
//
//   eng::Tweens::of(app).scale(title, Vec3(1), 0.5f).ease(eng::Ease::OutBack);
//
// Tweens is a System of the application (one per run, made by `of`); it advances every tween after
// the frame's LateUpdate calls. Rules:
//   - a tween begins in the frame after it was made: its delay counts from then, and its start value is
//     read when the delay is over;
//   - it runs in game time (a time scale of 0 holds it) unless it ignores the time scale;
//   - the last frame of a tween writes the target value exactly, whatever the curve;
//   - repeat(n) plays it n times from the start, pingPong(n) goes there and back n times; -1 is forever;
//     onComplete runs once, after the last play (never for a tween that loops forever);
//   - a tween belongs to its target (or, for value tweens, its owner) object: it ends silently when that
//     object is destroyed, and cancel(object) ends every tween of the object. Cancelled tweens do not
//     call onComplete.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/effects/Ease.hpp"

namespace eng {

struct TweenId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

class Tweens;

// The settings of a tween that was just made, for chaining.
class TweenHandle {
public:
    TweenHandle(Tweens& tweens, TweenId id) : tweens_(&tweens), id_(id) {}
    TweenHandle& ease(Ease curve);
    TweenHandle& delay(float seconds);
    TweenHandle& repeat(int plays);
    TweenHandle& pingPong(int roundTrips);
    TweenHandle& onComplete(std::function<void()> fn);
    TweenHandle& ignoreTimeScale(bool ignore = true);
    TweenId id() const { return id_; }

private:
    Tweens* tweens_;
    TweenId id_;
};

class Tweens : public System {
public:
    explicit Tweens(Application& app) : app_(&app) {}
    // The run's tweens, made on first use.
    static Tweens& of(Application& app);

    TweenHandle move(GameObject& target, Vec3 worldPosition, float seconds);
    TweenHandle moveLocal(GameObject& target, Vec3 localPosition, float seconds);
    TweenHandle scale(GameObject& target, Vec3 localScale, float seconds);
    // To a local rotation, the short way round.
    TweenHandle rotate(GameObject& target, Quat localRotation, float seconds);
    // Turns by `degrees` about a local axis; several turns make a spin.
    TweenHandle rotateAround(GameObject& target, Vec3 axis, float degrees, float seconds);
    // Values written through `apply` (an alpha, a colour, a widget position, ...), owned by `owner`.
    TweenHandle value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> apply);
    TweenHandle value(GameObject& owner, Vec3 from, Vec3 to, float seconds, std::function<void(Vec3)> apply);
    TweenHandle color(GameObject& owner, Vec4 from, Vec4 to, float seconds, std::function<void(Vec4)> apply);

    void cancel(TweenId id);
    void cancel(const GameObject& target);  // every tween of the object
    void cancelAll();
    bool isTweening(TweenId id) const;
    bool isTweening(const GameObject& target) const;
    size_t count() const;  // tweens neither finished nor cancelled

    void lateUpdate() override;

private:
    friend class TweenHandle;

    struct Tween {
        TweenId id;
        Ref<GameObject> target;
        const GameObject* targetIdentity = nullptr;  // for cancel(object) once the Ref reads null
        std::function<void()> capture;                // reads the start value
        std::function<void(float)> apply;             // writes the value at an eased fraction
        Ease curve = Ease::Linear;
        float duration = 0;
        float delay = 0;
        int legs = 1;  // forward (and back) runs in all; -1 forever
        bool pingPong = false;
        bool ignoreTimeScale = false;
        std::function<void()> onComplete;
        long madeInFrame = 0;
        bool begun = false;
        float elapsed = 0;  // within the current leg
        int legsDone = 0;
        bool over = false;  // finished or cancelled
    };

    TweenHandle add(GameObject& target, float seconds, std::function<void()> capture, std::function<void(float)> apply);
    Tween* find(TweenId id);
    // Advances one tween; returns true when it has just finished all its legs.
    bool step(Tween& t, float dt);

    Application* app_;
    std::vector<Tween> tweens_;
    uint64_t nextId_ = 1;
};

}  // namespace eng
