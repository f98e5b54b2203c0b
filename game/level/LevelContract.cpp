/*
 * Checks a built level by probing its scene: rays through the physics world test footing, headroom
 * and lines of sight, and a temporary navigation agent really walks the routes. One Checker holds
 * the level, the outside facts and the growing list of problems, and its run method goes from the
 * counts to the player, the steps, the helicopters, the divers and the animals. A broken rule adds
 * a message and the checks go on, though a route that fails is dropped at its first bad leg. The
 * walks advance the application's frames, so the scene must be ready beforehand.
 */
#include "game/level/LevelContract.hpp"

#include <cmath>
#include <optional>

#include <spdlog/fmt/fmt.h>

#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/Navigation.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/level/LevelWorld.hpp"

namespace game {

namespace {

using eng::Vec3;

const Vec3 kEye(0, 1.6f, 0);        // the player's eyes above his feet
const Vec3 kChest(0, 1.38f, 0);     // where a rifleman is seen and shot
const Vec3 kCarBody(0, 0.8f, 0);    // the middle of a car's body
constexpr float kHeadRoom = 1.8f;   // a standing body
// The extra 0.1 m over the clearance lets a point that touches a wall still find the mesh, 0.5 m
// away.
constexpr float kMeshReach = 0.6f;  // the mesh keeps 0.5 m clear of walls and edges

std::string describe(const Vec3& p) { return fmt::format("({:g} {:g} {:g})", p.x, p.y, p.z); }

// A piece of the level by the name the file gives it: a building's roof is a collider of its own.
std::string pieceName(const eng::GameObject& object) {
    if (object.name == "Roof" && object.parent()) return "the roof of " + object.parent()->name;
    return object.name;
}

// Serves a single run: it keeps references to the application, level and facts, which must outlive
// it, and hands its problem list away at the end. The small probes (standsOnGround, walks,
// inTheWay) answer one question each, and the check methods combine them.
class Checker {
public:
    Checker(eng::Application& app, const LevelData& level, const ContractFacts& facts)
        : app_(app), level_(level), facts_(facts), physics_(eng::PhysicsWorld::of(app)) {}

    std::vector<LevelProblem> run() {
        checkCounts();
        checkPlayerWalk();
        for (size_t s = 0; s < level_.steps.size(); ++s) checkStep(int(s));
        for (const HelicopterData* heli : helicopters()) checkFlight(*heli);
        for (const HelicopterData* heli : helicopters())
            for (const SkyDiverData& diver : heli->skyDivers) checkDiver(diver);
        // Special helicopters pass no step, so any firing position will do; those listed in a step
        // are tied to that step's own, whatever their destroy type.
        for (const HelicopterData* heli : level_.specialHelicopters()) checkRocketReach(*heli, std::nullopt);
        for (size_t s = 0; s < level_.steps.size(); ++s)
            for (const HelicopterData& heli : level_.steps[s].helicopters) checkRocketReach(heli, int(s));
        // Animals are tested for footing and headroom alone, not for the mesh or for sight.
        for (const AnimalData& animal : level_.animals)
            standsOnGround(animal.placement.at, animal.name, animal.placement.position);
        // A member is not moved implicitly on return, so the explicit move is what avoids copying
        // the list; the checker is left without its results.
        return std::move(problems_);
    }

private:
    template <class... A>
    void problem(const std::string& at, fmt::format_string<A...> format, A&&... args) {
        // A placement made in code has no location, so its problem is reported against the level's
        // source instead.
        problems_.push_back({at.empty() ? level_.source : at, fmt::format(format, std::forward<A>(args)...)});
    }

    // --- the catalogue ---------------------------------------------------------------------------------

    void checkCounts() {
        // A level that is no mission of the catalogue has nothing to be compared with.
        if (!facts_.catalogue) return;
        const CatalogueCounts have = countsOf(level_), want = *facts_.catalogue;
        auto compare = [&](const char* kind, int has, int wanted) {
            if (has != wanted)
                problem(level_.at, "the level has {} {}, the catalogue lists {} for its mission", has, kind, wanted);
        };
        compare("chiefs", have.Chiefs, want.Chiefs);
        compare("commandors", have.Commandors, want.Commandors);
        compare("rangers", have.Rangers, want.Rangers);
        compare("soldiers", have.Soldiers, want.Soldiers);
    }

    // --- standing, walking, seeing ---------------------------------------------------------------------

    // Whether `feet` stands on a surface tagged "Ground" with room for a body above it.
    bool standsOnGround(const std::string& at, const std::string& who, const Vec3& feet) {
        // The ray starts 1 m above the feet and ends 0.2 m below them. With feet at height 0, a
        // surface at -0.5 is out of reach and counts as nothing, while a crate top at 0.5 is hit
        // first and is named in the next message.
        auto below = physics_.raycast(feet + Vec3(0, 1, 0), {0, -1, 0}, 1.2f);
        if (!below) {
            problem(at, "{} at {} stands on nothing", who, describe(feet));
            return false;
        }
        // A surface up to 5 cm above or below the feet is accepted, so 0.04 passes and 0.1 fails
        // even on ground.
        if (!below->object->compareTag(kGroundTag) || std::abs(below->point.y - feet.y) > 0.05f) {
            problem(at, "{} at {} stands on {} at height {:g}, not on ground", who, describe(feet),
                    pieceName(*below->object), below->point.y);
            return false;
        }
        // Starting 0.1 m up keeps the ray off the floor itself; it therefore looks for obstacles
        // up to 1.9 m above the feet.
        if (auto above = physics_.raycast(feet + Vec3(0, 0.1f, 0), {0, 1, 0}, kHeadRoom)) {
            problem(at, "{} at {} has no room to stand: {} is above", who, describe(feet), pieceName(*above->object));
            return false;
        }
        return true;
    }

    bool onMesh(const Vec3& point) { return eng::Navigation::of(app_).samplePosition(point, kMeshReach).has_value(); }

    // Sends a fast agent from `from` to `to` and says whether it got there (within 0.6 m on the ground
    // plane and 1 m in height). An unreachable target leaves the agent at the nearest reachable point.
    bool walks(const Vec3& from, const Vec3& to) {
        eng::GameObject& walker = app_.createObject("Level Check Walker");
        walker.transform().setPosition(from);
        auto& agent = walker.addComponent<eng::NavMeshAgent>();
        agent.speed = 40;
        agent.acceleration = 0;
        bool arrived = false;
        if (agent.isOnNavMesh() && agent.setDestination(to)) {
            // At most 1200 frames of 1/60 s, or 20 simulated seconds, which bounds the wait for an
            // agent that never gets close. At 40 m/s that covers about 800 m of route. The whole
            // application is stepped, not just the walker.
            for (int frame = 0; frame < 1200 && agent.remainingDistance() > 0.05f; ++frame) app_.frame(1.f / 60.f);
            const Vec3 at = walker.transform().position();
            // The walker's real position decides, not the agent's remaining distance, which may
            // run out at the nearest reachable point. The height test rejects a walker that stops
            // in the street right under a target on a roof.
            arrived = std::hypot(at.x - to.x, at.z - to.z) <= 0.6f && std::abs(at.y - to.y) <= 1.f;
        }
        app_.destroy(walker);
        app_.frame(1.f / 60.f);
        return arrived;
    }

    // Whether an agent at `start` can walk to each of `points` in turn.
    void reaches(const std::string& at, const std::string& who, const Vec3& start, const std::vector<Vec3>& points,
                 const char* what) {
        // Checked apart from the walk, so that a bad start gets its own message instead of looking
        // like a blocked route.
        if (!onMesh(start)) {
            problem(at, "{} at {} is off the navigation mesh", who, describe(start));
            return;
        }
        Vec3 from = start;
        for (const Vec3& point : points) {
            // Each leg starts where the last one ended. After a failed leg the later ones would
            // start from a point nobody can reach, so the first failure ends the check.
            if (!walks(from, point)) {
                problem(at, "{} can't walk from {} to its {} {}", who, describe(from), what, describe(point));
                return;
            }
            from = point;
        }
    }

    // The first thing of the level on the line between two points, if any.
    const eng::GameObject* inTheWay(const Vec3& from, const Vec3& to) {
        const Vec3 line = to - from;
        const float length = glm::length(line);
        // Two points that coincide have no direction, and dividing by their length would give an
        // invalid ray; nothing can stand between them.
        if (length < 1e-4f) return nullptr;
        auto hit = physics_.raycast(from, line / length, length);
        return hit ? hit->object : nullptr;
    }

    // --- the player ------------------------------------------------------------------------------------

    void checkPlayerWalk() {
        const Placement& start = level_.PlayerStartingPoint;
        bool ok = standsOnGround(start.at, "the player's start", start.position);
        // The call stands before "&& ok" on purpose: the other way round, short-circuiting would
        // skip the remaining positions after the first bad one and leave their problems
        // unreported.
        for (const StepData& step : level_.steps)
            ok = standsOnGround(step.firingPosition.at, "the firing position \"" + step.positionName + "\"",
                                step.firingPosition.position) &&
                 ok;
        // Walking between positions that have no footing would only add follow-on messages.
        if (!ok) return;
        if (!onMesh(start.position)) {
            problem(start.at, "the player's start at {} is off the navigation mesh", describe(start.position));
            return;
        }
        Vec3 from = start.position;
        for (const StepData& step : level_.steps) {
            if (!walks(from, step.firingPosition.position)) {
                problem(step.firingPosition.at, "the player can't walk from {} to the firing position \"{}\"",
                        describe(from), step.positionName);
                return;
            }
            from = step.firingPosition.position;
        }
    }

    // Where the player stands while step `s` lives: its firing position, and a metre short of it along the
    // way in (the walk there ends up to a metre short).
    std::vector<Vec3> playerEyes(int s) const {
        const Vec3 at = level_.steps[size_t(s)].firingPosition.position;
        const Vec3 previous =
            s == 0 ? level_.PlayerStartingPoint.position : level_.steps[size_t(s) - 1].firingPosition.position;
        Vec3 way = at - previous;
        // Dropping the height keeps the step back level, so the second eye stays at the firing
        // position's own height even when the way in climbs.
        way.y = 0;
        std::vector<Vec3> eyes{at + kEye};
        // Coming from (0 0 0) to (0 0 10), the eyes are at (0 1.6 10) and (0 1.6 9). A way of 1 m
        // or less gives one eye, which also keeps a zero vector from being normalized.
        if (glm::length(way) > 1) eyes.push_back(at - glm::normalize(way) + kEye);
        return eyes;
    }

    // The target must be clear from both eyes, and one blocked line is enough for a problem,
    // reported once. The index must be that of an existing step, since it is used unchecked.
    void seen(int s, const std::string& at, const std::string& who, const Vec3& target) {
        const StepData& step = level_.steps[size_t(s)];
        for (const Vec3& eye : playerEyes(s)) {
            if (const eng::GameObject* wall = inTheWay(eye, target)) {
                problem(at, "{} at {} is out of sight from the firing position \"{}\" ({} is in the way)", who,
                        describe(target), step.positionName, pieceName(*wall));
                return;
            }
        }
    }

    // --- the enemies -----------------------------------------------------------------------------------

    void checkStep(int s) {
        const StepData& step = level_.steps[size_t(s)];
        for (const RiflemanData& r : step.riflemen) {
            const std::string& at = r.placement.at;
            const std::string who = "\"" + r.name + "\"";
            bool grounded = standsOnGround(at, who, r.placement.position);
            // The probe is called before the flag is read, so each bad point is reported and not
            // just the first.
            for (const Vec3& point : r.AlertPoints)
                grounded = standsOnGround(at, who + "'s alert point", point) && grounded;
            for (const Vec3& point : r.WalkingPoints)
                grounded = standsOnGround(at, who + "'s walking point", point) && grounded;
            if (grounded) {
                // Both routes start from the placement: the walking points are not taken as a
                // continuation of the alert points.
                reaches(at, who, r.placement.position, r.AlertPoints, "alert point");
                reaches(at, who, r.placement.position, r.WalkingPoints, "walking point");
            }
            // The last alert point is where he ends up, so sight is tested there, or at his
            // placement if he has none. This is done even when his footing failed.
            const Vec3 stand = r.AlertPoints.empty() ? r.placement.position : r.AlertPoints.back();
            seen(s, at, who, stand + kChest);
        }
        for (const CarData& car : step.cars) {
            const std::string who = "\"" + car.name + "\"";
            if (standsOnGround(car.placement.at, who, car.placement.position))
                reaches(car.placement.at, who, car.placement.position, car.path, "waypoint");
            const Vec3 stand = car.path.empty() ? car.placement.position : car.path.back();
            seen(s, car.placement.at, who, stand + kCarBody);
        }
        for (const WalkerData& walker : step.walkers) {
            const std::string who = "\"" + walker.name + "\"";
            if (standsOnGround(walker.placement.at, who, walker.placement.position))
                reaches(walker.placement.at, who, walker.placement.position, walker.path, "waypoint");
            // Unlike a car, which is looked for at the end of its path alone, a walker must be
            // visible at each waypoint.
            for (const Vec3& point : walker.path) seen(s, walker.placement.at, who + "'s waypoint", point + kChest);
        }
    }

    // Returns pointers into the level's own vectors, which must stay unchanged while they are
    // used.
    std::vector<const HelicopterData*> helicopters() const {
        std::vector<const HelicopterData*> out;
        for (const HelicopterData& heli : level_.helicopters) out.push_back(&heli);
        for (const StepData& step : level_.steps)
            for (const HelicopterData& heli : step.helicopters) out.push_back(&heli);
        return out;
    }

    void checkFlight(const HelicopterData& heli) {
        // The flight from the waiting place to the first waypoint is a leg too. For a wait at P
        // and a path A, B that loops, the legs are P to A, A to B and B back to A. PingPong adds
        // none, as it flies back over the same ones.
        std::vector<Vec3> legs{heli.placement.position};
        legs.insert(legs.end(), heli.path.begin(), heli.path.end());
        if (heli.loop == FlightLoop::Loop) legs.push_back(heli.path.front());
        for (size_t i = 0; i + 1 < legs.size(); ++i)
            if (const eng::GameObject* wall = inTheWay(legs[i], legs[i + 1])) {
                problem(heli.placement.at, "\"{}\" flies into {} on its way from {} to {}", heli.name, pieceName(*wall),
                        describe(legs[i]), describe(legs[i + 1]));
                return;
            }
    }

    // A diver lands on ground it can fight from, and the player at its step's firing position sees it there.
    void checkDiver(const SkyDiverData& diver) {
        const std::string& at = diver.rifleman.placement.at;
        const std::string who = "the sky diver \"" + diver.name + "\"";
        bool grounded = true;
        for (const Vec3& point : diver.rifleman.AlertPoints) grounded = standsOnGround(at, who, point) && grounded;
        // The walk starts at the landing point, not at the rifleman's placement, because that is
        // where the diver touches down.
        if (grounded) reaches(at, who, diver.AlertPos, diver.rifleman.AlertPoints, "alert point");
        for (const Vec3& point : diver.rifleman.AlertPoints) seen(diver.stepIndex, at, who, point + kChest);
    }

    // The rocket launcher reaches the helicopter, in plain sight, at some waypoint of its path (where a
    // Fire helicopter hovers): a special one from some firing position, one of a step's enemies from
    // that step's, where the player stands while it flies.
    void checkRocketReach(const HelicopterData& heli, std::optional<int> stepIndex) {
        for (size_t s = 0; s < level_.steps.size(); ++s) {
            if (stepIndex && int(s) != *stepIndex) continue;
            for (const Vec3& waypoint : heli.path) {
                const Vec3 from = level_.steps[s].firingPosition.position + kEye;
                // One good waypoint settles it. From a firing position at (0 0 0) the eye is at
                // 1.6 m, so a waypoint at (0 31.6 40) is 50 m away: a range of 50 reaches it, 49
                // does not.
                if (glm::length(waypoint - from) <= facts_.rocketRange && !inTheWay(from, waypoint)) return;
            }
        }
        if (stepIndex)
            problem(heli.placement.at,
                    "the helicopter \"{}\" is out of the rocket launcher's reach ({:g} m) at every waypoint "
                    "from its step's firing position \"{}\"",
                    heli.name, facts_.rocketRange, level_.steps[size_t(*stepIndex)].positionName);
        else
            problem(heli.placement.at,
                    "the special helicopter \"{}\" is out of the rocket launcher's reach ({:g} m) at every "
                    "waypoint from every firing position",
                    heli.name, facts_.rocketRange);
    }

    eng::Application& app_;
    const LevelData& level_;
    const ContractFacts& facts_;
    eng::PhysicsWorld& physics_;
    std::vector<LevelProblem> problems_;
};

}  // namespace

CatalogueCounts countsOf(const LevelData& level) {
    // The values fill CatalogueCounts by position, so they must follow its member order, with
    // Ranger before Soldier, which is not the order of the enumeration.
    return {level.countOf(Enemies::Chief), level.countOf(Enemies::Commandor), level.countOf(Enemies::Ranger),
            level.countOf(Enemies::Soldier)};
}

std::vector<LevelProblem> checkLevelContract(eng::Application& app, const LevelData& level,
                                             const ContractFacts& facts) {
    return Checker(app, level, facts).run();
}

}  // namespace game
