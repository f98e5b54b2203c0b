#pragma once
// The enemy templates of the mission scene, copied by the level's actor builder (and by spawners) with
// app.instantiate. They live under one inactive group, "Mission Templates", below the holder, so they
// never wake; each template itself is active, so a copy placed in the live scene wakes at once.
//
//   "Rifleman"         hit-zone character ("Head", "Body", "Legs" on layer 22, each with a
//                      Vorm_DamageManager), SniperEnemies, NavMeshAgent, Animator, the AudioSource of
//                      the fire clips, a world-space health canvas, "BulletSpawnPoint" at the muzzle
//   "RocketLauncher"   the rifleman with a tube and a WeaponLauncher ("Launcher") firing the rocket
//   "EnemyBullet"      bulletNormal: a small sphere, rigid body without gravity, continuous collision
//   "EnemyRocket"      Brio_BulletMover aimed at "Player", with the explosion as its hit effect
//   "EnemyRagdoll"     RagDollManager: a body lying down, with a box collider
//   "EnemyCar"         CarMoveAndDestory, NavMeshAgent, a car-shaped body on the world layer
//   "EnemyWalker"      EnemyAIController, tag "Enemy", ground-enemy animator, health bar
//   "BulletImpact", "Explosion"   particle effects

#include <string_view>

#include "engine/core/Application.hpp"
#include "engine/core/Ref.hpp"

namespace game {

struct MissionTemplates {
    eng::Ref<eng::GameObject> group;  // the inactive group holding every template
    eng::Ref<eng::GameObject> rifleman;
    eng::Ref<eng::GameObject> rocketLauncher;
    eng::Ref<eng::GameObject> bullet;
    eng::Ref<eng::GameObject> rocket;
    eng::Ref<eng::GameObject> ragdoll;
    eng::Ref<eng::GameObject> car;
    eng::Ref<eng::GameObject> walker;
    eng::Ref<eng::GameObject> impactEffect;
    eng::Ref<eng::GameObject> explosionEffect;

    // The template a level names (a spawner's ObjectSpawn), by its object name; null when none has it.
    eng::GameObject* byName(std::string_view name) const;
    // The rifleman template of a kind: rocket launchers carry the launcher, every other kind the rifle.
    eng::GameObject* riflemanFor(bool rocketLauncherKind) const;
};

// Creates the templates in a new inactive group below `holder`.
MissionTemplates buildMissionTemplates(eng::Application& app, eng::GameObject& holder);

// The enemy bullet with `damage` instead of the template's: made once per amount next to the other
// templates ("EnemyBullet <damage>") and reused. Null when the templates have no group.
eng::GameObject* bulletWithDamage(eng::Application& app, const MissionTemplates& templates, float damage);

}  // namespace game
