/*
 * Runs an application's tweens from one list. Each factory method hands add() a pair of closures:
 * one reads the start value, or does nothing where the caller supplied it, and the other writes
 * the value at an eased fraction. Handles look their tween up by id and change its settings in
 * place. lateUpdate() steps the list, erases what is over and only then runs the completion
 * callbacks. Cancelling merely sets a flag, so entries leave the list in that one place.
 */
#include "engine/effects/Tweens.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/Log.hpp"

namespace eng {

// --- settings -------------------------------------------------------------------------------------

TweenHandle& TweenHandle::ease(Ease curve) {
    if (auto* t = tweens_->find(id_)) t->curve = curve;
    return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
    // Ignored once the tween has begun, because step() has by then spent the delay and read the
    // start value.
    if (auto* t = tweens_->find(id_); t && !t->begun) t->delay = std::max(0.f, seconds);
    return *this;
}

TweenHandle& TweenHandle::repeat(int plays) {
    if (auto* t = tweens_->find(id_)) {
        t->pingPong = false;
        // A negative count becomes -1, forever; 0 still plays once.
        t->legs = plays < 0 ? -1 : std::max(1, plays);
    }
    return *this;
}

TweenHandle& TweenHandle::pingPong(int roundTrips) {
    if (auto* t = tweens_->find(id_)) {
        t->pingPong = true;
        // A round trip is two legs, so pingPong(3) stores 6. The count stays even, which means a
        // finite ping-pong ends on a backward leg, at its start value.
        t->legs = roundTrips < 0 ? -1 : 2 * std::max(1, roundTrips);
    }
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    if (auto* t = tweens_->find(id_)) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::ignoreTimeScale(bool ignore) {
    if (auto* t = tweens_->find(id_)) t->ignoreTimeScale = ignore;
    return *this;
}

// --- making tweens --------------------------------------------------------------------------------

Tweens& Tweens::of(Application& app) {
    return app.systemOrAdd<Tweens>(app);
}

TweenHandle Tweens::add(GameObject& target, float seconds, std::function<void()> capture, std::function<void(float)> apply) {
    Tween t;
    t.id = TweenId{nextId_++};
    t.target = &target;
    t.targetIdentity = &target;
    t.capture = std::move(capture);
    t.apply = std::move(apply);
    t.duration = std::max(0.f, seconds);
    t.madeInFrame = app_->time().frameCount;
    tweens_.push_back(std::move(t));
    // The handle carries the id, not a pointer, since the vector may move its elements when it
    // grows.
    return TweenHandle(*this, tweens_.back().id);
}

// Start and end are written as a*(1-e) + b*e, which gives a and b exactly at e = 0 and e = 1.
TweenHandle Tweens::move(GameObject& target, Vec3 to, float seconds) {
    // Shared because capture and apply are separate closures: the value the first stores at the
    // beginning is what the second reads on every step. The plain object pointer they hold is used
    // only after lateUpdate() has seen that the Ref still has its target.
    auto from = std::make_shared<Vec3>();
    GameObject* obj = &target;
    return add(target, seconds, [obj, from] { *from = obj->transform().position(); },
               [obj, from, to](float e) { obj->transform().setPosition(glm::mix(*from, to, e)); });
}

TweenHandle Tweens::moveLocal(GameObject& target, Vec3 to, float seconds) {
    auto from = std::make_shared<Vec3>();
    GameObject* obj = &target;
    return add(target, seconds, [obj, from] { *from = obj->transform().localPosition(); },
               [obj, from, to](float e) { obj->transform().setLocalPosition(glm::mix(*from, to, e)); });
}

TweenHandle Tweens::scale(GameObject& target, Vec3 to, float seconds) {
    auto from = std::make_shared<Vec3>();
    GameObject* obj = &target;
    return add(target, seconds, [obj, from] { *from = obj->transform().localScale(); },
               [obj, from, to](float e) { obj->transform().setLocalScale(glm::mix(*from, to, e)); });
}

TweenHandle Tweens::rotate(GameObject& target, Quat to, float seconds) {
    auto from = std::make_shared<Quat>();
    GameObject* obj = &target;
    return add(target, seconds, [obj, from] { *from = obj->transform().localRotation(); },
               [obj, from, to](float e) {
                   // The ends bypass slerp, which may negate one quaternion to go the short way
                   // and would then finish on -to rather than exactly `to`.
                   Quat q = e == 0 ? *from : e == 1 ? to : glm::slerp(*from, to, e);
                   obj->transform().setLocalRotation(q);
               });
}

TweenHandle Tweens::rotateAround(GameObject& target, Vec3 axis, float degrees, float seconds) {
    auto from = std::make_shared<Quat>();
    GameObject* obj = &target;
    Vec3 unitAxis = glm::normalize(axis);
    return add(target, seconds, [obj, from] { *from = obj->transform().localRotation(); },
               [obj, from, unitAxis, degrees](float e) {
                   // The angle is interpolated, not the rotation, so 720 degrees really makes two
                   // turns; a slerp between the end rotations would see no difference. Multiplying
                   // on the right makes the axis local to the start rotation.
                   obj->transform().setLocalRotation(*from * angleAxis(degrees * e, unitAxis));
               });
}

TweenHandle Tweens::value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> apply) {
    return add(owner, seconds, [] {}, [from, to, apply = std::move(apply)](float e) { apply(from * (1 - e) + to * e); });
}

TweenHandle Tweens::value(GameObject& owner, Vec3 from, Vec3 to, float seconds, std::function<void(Vec3)> apply) {
    return add(owner, seconds, [] {}, [from, to, apply = std::move(apply)](float e) { apply(glm::mix(from, to, e)); });
}

TweenHandle Tweens::color(GameObject& owner, Vec4 from, Vec4 to, float seconds, std::function<void(Vec4)> apply) {
    return add(owner, seconds, [] {}, [from, to, apply = std::move(apply)](float e) { apply(glm::mix(from, to, e)); });
}

// --- queries and cancelling -----------------------------------------------------------------------

Tweens::Tween* Tweens::find(TweenId id) {
    // Searches from the newest, where a tween still being set up through its handle is found at
    // once. One that is over reads as missing, so late calls on its handle change nothing.
    for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it)
        if (it->id == id) return it->over ? nullptr : &*it;
    return nullptr;
}

void Tweens::cancel(TweenId id) {
    if (Tween* t = find(id)) t->over = true;
}

void Tweens::cancel(const GameObject& target) {
    // Marks instead of erasing, so that an apply callback can cancel while lateUpdate() is walking
    // the list.
    for (auto& t : tweens_)
        if (t.targetIdentity == &target) t.over = true;
}

void Tweens::cancelAll() {
    for (auto& t : tweens_) t.over = true;
}

bool Tweens::isTweening(TweenId id) const {
    // The target is checked as well, since a destroyed object's tween is not marked over until the
    // next lateUpdate().
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id && !t.over && t.target; });
}

bool Tweens::isTweening(const GameObject& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return t.targetIdentity == &target && !t.over && t.target; });
}

size_t Tweens::count() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.over && t.target; }));
}

// --- the frame ------------------------------------------------------------------------------------

bool Tweens::step(Tween& t, float dt) {
    if (!t.begun) {
        t.delay -= dt;
        if (t.delay > 0) return false;
        // Time left over from the delay goes into the first leg: a delay of 0.1 with a step of
        // 0.25 starts 0.15 seconds in.
        dt = -t.delay;
        t.delay = 0;
        t.begun = true;
        t.capture();
    }
    t.elapsed += dt;
    for (;;) {
        // Odd legs of a ping-pong run back, with the fraction mirrored before easing, so the
        // return retraces the same curve.
        bool backwards = t.pingPong && t.legsDone % 2 == 1;
        if (t.duration > 0 && t.elapsed < t.duration) {
            float f = t.elapsed / t.duration;
            t.apply(ease(t.curve, backwards ? 1 - f : f));
            return false;
        }
        t.apply(backwards ? 0.f : 1.f);
        ++t.legsDone;
        // Endless tweens hold legs at -1 and never pass this test.
        if (t.legs >= 0 && t.legsDone >= t.legs) return true;
        // Leaving the loop here matters: with no duration to subtract, an endless tween would
        // never get out of it.
        if (t.duration <= 0) {  // an instant tween that repeats: one leg a frame
            t.elapsed = 0;
            return false;
        }
        // The remainder carries into the next leg, so long frames lose no time. With a duration of
        // 0.2 and a step of 0.5, two legs finish and the third is drawn halfway, at 0.1.
        t.elapsed -= t.duration;
    }
}

void Tweens::lateUpdate() {
    const Time& time = app_->time();
    std::vector<std::function<void()>> completed;
    for (auto& t : tweens_) {
        if (t.over) continue;
        if (!t.target) {  // its object is gone
            t.over = true;
            continue;
        }
        if (t.madeInFrame == time.frameCount) continue;
        if (step(t, t.ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime)) {
            t.over = true;
            // Copied, because the tween is erased before its callback runs.
            if (t.onComplete) completed.push_back(t.onComplete);
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.over; });
    // Callbacks may start or cancel tweens; the list is settled before they run.
    for (auto& fn : completed) {
        // Caught one by one, so a callback that throws a standard exception does not keep the
        // others from running.
        try {
            fn();
        } catch (const std::exception& e) {
            logError("tween completion: {}", e.what());
        }
    }
}

}  // namespace eng
