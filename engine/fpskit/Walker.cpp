/*
 * Turns the agent's or the player's wish to move into one step of the body per frame. Update
 * settles the stance first because it sets the speed, then cuts the wanted step against walls,
 * takes the velocity from what is left, and finally fits the height to the ground. Walls and
 * ground are found with rays that skip the body's own tree, and the transform is written once at
 * the end.
 */
#include "engine/fpskit/Walker.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/fpskit/FpsInputRecord.hpp"
#include "engine/fpskit/KitSettings.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/PlayerParts.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace eng::fps {

namespace {

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

constexpr float kSkin = 0.02f;  // how far above the ground the ground probe starts to count

}  // namespace

Vec3 Walker::wantedVelocity(const FpsInputRecord* record) {
    followingAgent_ = false;
    if (auto* agent = gameObject().getComponent<NavMeshAgent>();
        agent && agent->isActiveAndEnabled() && !agent->updatePosition && agent->hasPath() && !agent->isStopped()) {
        Vec3 v = flat(agent->desiredVelocity());
        // An agent that asks for almost no speed does not hold the body: control falls through to
        // the input record.
        if (glm::dot(v, v) > 1e-8f) {
            followingAgent_ = true;
            return v;
        }
    }
    if (!record) return Vec3(0);

    Vec2 input(record->moveX, record->moveY);
    if (glm::length(input) > 1) input = glm::normalize(input);
    if (record->sprintHold && input.y > 0.1f && stance_ == Stance::Standing) sprintActive = true;

    Vec3 forward = flat(transform().forward());
    if (glm::dot(forward, forward) < 1e-8f) forward = kForward;
    forward = glm::normalize(forward);
    // A quarter turn in the ground plane: forward (0, 0, 1) gives right (1, 0, 0).
    Vec3 right(forward.z, 0, -forward.x);
    float speed = sprintActive ? sprintSpeed : walkSpeed;
    if (stance_ == Stance::Crouching) speed *= crouchSpeedFactor;
    if (stance_ == Stance::Prone) speed *= proneSpeedFactor;
    return (right * input.x + forward * input.y) * speed;
}

Vec3 Walker::blockByWalls(const Vec3& from, Vec3 delta) const {
    PhysicsWorld& world = PhysicsWorld::of(app());
    LayerMask mask = KitSettings::of(app()).groundMask();
    const GameObject* self = &transform().root().gameObject();
    // The low ray passes just over anything that can be stepped on, at 0.5 with the defaults; the
    // other, at 1.35, catches obstacles at chest height.
    const float heights[] = {stepHeight + 0.05f, height * 0.75f};
    // Two passes: the second stops a slide that runs into another wall (a corner).
    for (int pass = 0; pass < 2; ++pass) {
        float length = glm::length(delta);
        if (length < 1e-6f) return Vec3(0);
        Vec3 dir = delta / length;
        bool blocked = false;
        for (float h : heights) {
            // The extra `radius` stops the body's centre short of the wall, as the ray starts at
            // the centre.
            auto hit = world.raycast(from + kUp * h, dir, length + radius, mask, QueryTriggers::Ignore, self);
            if (!hit) continue;
            blocked = true;
            Vec3 n = flat(hit->normal);
            if (glm::dot(n, n) < 1e-8f) return Vec3(0);
            n = glm::normalize(n);
            // Removes only the part heading into the wall: a step of (0.1, 0, 0.1) against normal
            // (-1, 0, 0) becomes (0, 0, 0.1). The min leaves a step that already leads away
            // untouched.
            delta -= n * std::min(0.f, glm::dot(delta, n));
            break;
        }
        if (!blocked) return delta;
        if (pass == 1) return Vec3(0);
    }
    return delta;
}

void Walker::keepOnGround(Vec3& p, float dt) {
    PhysicsWorld& world = PhysicsWorld::of(app());
    LayerMask mask = KitSettings::of(app()).groundMask();
    const GameObject* self = &transform().root().gameObject();
    float fall = grounded_ ? 0 : (fallSpeed_ + gravity * dt) * dt;
    // From a step's height above the feet down past them: the snap keeps the feet on gentle slopes.
    float reach = stepHeight + std::max(fall, stepHeight * 0.5f) + kSkin;
    auto ground = world.raycast(p + kUp * stepHeight, -kUp, reach, mask, QueryTriggers::Ignore, self);
    // On the ground, whatever the ray reaches is accepted, so with the defaults a drop of up to
    // 0.245 is followed and a deeper one starts a fall. In the air, ground counts only if this
    // frame's fall gets down to it, give or take the skin.
    if (ground && (grounded_ || ground->point.y >= p.y - fall - kSkin)) {
        p.y = ground->point.y;
        fallSpeed_ = 0;
        grounded_ = true;
        return;
    }
    grounded_ = false;
    fallSpeed_ += gravity * dt;
    p.y -= fallSpeed_ * dt;
}

void Walker::updateStance(const FpsInputRecord& record, float dt) {
    // Acts only on the frame the button goes down; holding it would otherwise flip the stance
    // every frame.
    if (record.proneHold && !proneWasHeld_) stance_ = stance_ == Stance::Prone ? Stance::Standing : Stance::Prone;
    proneWasHeld_ = record.proneHold;
    if (stance_ != Stance::Prone) stance_ = record.crouchHold ? Stance::Crouching : Stance::Standing;

    float eye = stance_ == Stance::Standing ? standingEyeHeight
                : stance_ == Stance::Crouching ? crouchingEyeHeight
                                                : proneEyeHeight;
    if (PlayerCamera* view = findOnPlayer<PlayerCamera>(*this)) {
        Transform& t = view->transform();
        Vec3 local = t.localPosition();
        local.y = moveTowards(local.y, eye, stanceSpeed * dt);
        t.setLocalPosition(local);
    }
    if (auto* capsule = gameObject().getComponent<CapsuleCollider>()) {
        // Keeps the crown as far above the eye as when standing, 0.2 by default: crouching gives
        // 1.2. Prone would give 0.55 and is raised to 0.7, since a capsule cannot be shorter than
        // its two round ends.
        float h = std::min(height, std::max(2 * radius, eye + (height - standingEyeHeight)));
        capsule->height = h;
        capsule->center = Vec3(0, h / 2, 0);
    }
}

void Walker::Update() {
    const FpsInputRecord* record = findOnPlayer<FpsInputRecord>(*this);
    const PlayerBody* body = findOnPlayer<PlayerBody>(*this);
    float dt = time().deltaTime;
    // The zero dt case also protects the division that yields `velocity_`.
    if ((body && body->down()) || dt <= 0) {
        velocity_ = Vec3(0);
        return;
    }
    if (record) updateStance(*record, dt);

    Vec3 wanted = wantedVelocity(record);
    Vec3 from = transform().position();
    Vec3 delta = blockByWalls(from, wanted * dt);
    velocity_ = delta / dt;
    // moving() reads the velocity set just above, after walls were applied, so running straight
    // into a wall ends the sprint too.
    if (!moving()) sprintActive = false;

    Vec3 to = from + delta;
    keepOnGround(to, dt);
    if (!approxEqual(to, from)) transform().setPosition(to);
}

}  // namespace eng::fps
