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
//   "EnemyRagdoll"     RagDollManager and eng::Ragdoll: the soldier's body in jointed physics parts,
//                      a trigger box for its first second, and the gun it drops; one per uniform
//   "EnemyCar"         CarMoveAndDestory, NavMeshAgent, a car-shaped body on the world layer
//   "EnemyWalker"      EnemyAIController, tag "Enemy", ground-enemy animator, health bar
//   "BulletImpact", "Explosion"   particle effects; "FleshImpact", "HeadImpact", "SparkImpact" the
//                      player's bullets on a man, on a head, on metal

#include <map>
#include <memory>
#include <string_view>

#include "engine/core/Application.hpp"
#include "engine/core/Ref.hpp"
#include "game/level/LevelData.hpp"

namespace game {

class SoldierWardrobe;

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
    eng::Ref<eng::GameObject> fleshImpactEffect;  // a puff where a bullet meets a man
    eng::Ref<eng::GameObject> headImpactEffect;   // the burst of a headshot
    eng::Ref<eng::GameObject> sparkImpactEffect;  // a bullet on metal
    // The other kinds' ragdolls, each in its uniform ("EnemyRagdoll Rangers", ...); `ragdoll` is the soldiers'.
    std::map<Enemies, eng::Ref<eng::GameObject>> ragdolls;
    // Every uniform's meshes: a copy of a template is dressed for its kind from here.
    std::shared_ptr<SoldierWardrobe> wardrobe;

    // The template a level names (a spawner's ObjectSpawn), by its object name; null when none has it.
    eng::GameObject* byName(std::string_view name) const;
    // The rifleman template of a kind: rocket launchers carry the launcher, every other kind the rifle.
    eng::GameObject* riflemanFor(bool rocketLauncherKind) const;
    // The ragdoll in the uniform of `kind` (the soldiers' when the kind has none of its own).
    eng::GameObject* ragdollFor(Enemies kind) const;
};

// Creates the templates in a new inactive group below `holder`.
MissionTemplates buildMissionTemplates(eng::Application& app, eng::GameObject& holder);

// The enemy bullet with `damage` instead of the template's: made once per amount next to the other
// templates ("EnemyBullet <damage>") and reused. Null when the templates have no group.
eng::GameObject* bulletWithDamage(eng::Application& app, const MissionTemplates& templates, float damage);

}  // namespace game
