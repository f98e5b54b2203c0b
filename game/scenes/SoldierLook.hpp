#pragma once
// What the mission's men look like: low-poly soldiers made of boxes and a few round pieces, each drawn
// part one mesh with its colours (a head with its face, the headgear, the torso with its kit, each leg
// with its boot, the arms with what they hold), so a soldier costs a handful of draws.
//
// The drawn parts hang below the hit zones of a hit-zone character, named so the renderer poses them
// with the zone ("Look Head" and "Look Headgear" below "Head", "Look Torso" below "Body", "Leg L" and
// "Leg R" below "Legs"); "Look Held" (the arms and the rifle or tube) hangs below the root at chest
// height, so it follows the aim, the reload and the hit. Each kind of rifleman has its own uniform:
//
//   Soldiers     olive fatigues, helmet, khaki vest and pack
//   Rangers      dark green, tan beret, vest
//   Commandors   black, black helmet with goggles, grey vest
//   Chiefs       sand jacket with red shoulder boards, peaked cap with a red band, no vest
//   RoofTarget   urban grey, boonie hat, a long rifle
//   rocketLauncher  brown, helmet, the tube on the shoulder
//   walkers      navy jacket, cap, the rifle slung on the back (they do not aim)

#include <map>
#include <memory>

#include "engine/core/Application.hpp"
#include "engine/fpskit/HitZoneCharacter.hpp"
#include "engine/render/Mesh.hpp"
#include "game/level/LevelData.hpp"

namespace game {

enum class Headgear { Helmet, Beret, PeakedCap, Boonie, Cap };
enum class Carried { Rifle, LongRifle, Tube, Slung };

struct Uniform {
    eng::Vec4 jacket{0.33f, 0.38f, 0.24f, 1};
    eng::Vec4 trousers{0.28f, 0.31f, 0.21f, 1};
    eng::Vec4 kit{0.52f, 0.47f, 0.33f, 1};  // the vest, the pack, pads
    eng::Vec4 boots{0.12f, 0.1f, 0.08f, 1};
    eng::Vec4 skin{0.86f, 0.67f, 0.52f, 1};
    eng::Vec4 headgear{0.30f, 0.35f, 0.22f, 1};
    eng::Vec4 trim{0.15f, 0.14f, 0.12f, 1};  // a band, a badge, shoulder boards, goggles
    Headgear hat = Headgear::Helmet;
    bool wearsVest = true;
    bool pack = true;
    bool goggles = false;  // on the helmet's front
    Carried carried = Carried::Rifle;
};

// The uniform of a rifleman of `kind` (Select and the rest: a soldier's).
Uniform uniformOf(Enemies kind);
Uniform walkerUniform();

// The same uniform cut along the ragdoll's physics parts (eng::Ragdoll), and the gun it drops.
struct RagdollMeshes {
    std::shared_ptr<const eng::Mesh> pelvis, torso, armLeft, armRight, upperLeg, lowerLeg, gun;
};

// The meshes of one uniform's parts.
struct SoldierMeshes {
    std::shared_ptr<const eng::Mesh> head, headgear, torso, leg, held;
    RagdollMeshes ragdoll;
};

// Every uniform's meshes, made once per mission build and shared by all the men wearing it.
class SoldierWardrobe {
public:
    const SoldierMeshes& meshesOf(Enemies kind);
    const SoldierMeshes& walkerMeshes();

private:
    std::map<Enemies, SoldierMeshes> byKind_;
    SoldierMeshes walker_;
};

SoldierMeshes makeSoldierMeshes(const Uniform& uniform);

// Builds the drawn parts below a character made without drawn zones (`drawZones` off).
void dressCharacter(eng::Application& app, const eng::fps::HitZoneCharacter& character, const SoldierMeshes& meshes);

// Puts the uniform's meshes on a dressed character (or a ragdoll) already built: a copy of the soldier
// template becomes a ranger, a chief, ... Parts it does not find are left as they are.
void wearUniform(eng::GameObject& root, const SoldierMeshes& meshes);

// The names of the drawn parts, for what copies a look from one body to another (the ragdoll).
inline constexpr const char* kLookParts[] = {"Look Head", "Look Headgear", "Look Torso", "Leg L", "Leg R", "Look Held"};

}  // namespace game
