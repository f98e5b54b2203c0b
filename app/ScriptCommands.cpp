#include "app/ScriptCommands.hpp"

#include "engine/input/InputSystem.hpp"
#include "engine/input/KeyNames.hpp"

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/ObjectPath.hpp"
#include "app/ScriptArguments.hpp"
#include "app/ScriptError.hpp"
#include "engine/ads/VideoAdService.hpp"
#include "engine/purchases/PurchaseService.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/MouseLook.hpp"
#include "engine/fpskit/PlayerBody.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponOrder.hpp"
#include "engine/prefs/PrefsCommand.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/player/InputControl.hpp"
#include "game/player/MissionBot.hpp"

namespace longshot {
namespace {

// How long `scene` lets a load take.
constexpr long kSceneLoadLimitFrames = 10 * ScriptRunner::kFramesPerSecond;

void loadScene(ScriptRunner& runner, std::string_view argument) {
    const std::string name(requireSomething("scene", "a scene name", argument));
    eng::Application& app = runner.app();
    if (!app.hasScene(name)) throw ScriptError(fmt::format("there is no scene \"{}\" in the build", name));
    app.loadScene(name);
    for (long frames = 0; frames < kSceneLoadLimitFrames; ++frames) {
        if (runner.runFrames(1) == 0) return;  // the game quit
        if (!app.loading() && app.sceneName() == name) return;
    }
    throw ScriptError(fmt::format("scene \"{}\" was not loaded after 10 s (the loaded scene is \"{}\"{})", name,
                                  app.sceneName(), app.loading() ? ", a load is still running" : ""));
}

void wait(ScriptRunner& runner, std::string_view argument) {
    const double seconds = parseSeconds("wait", argument, kWaitLimitSeconds);
    runner.runFrames(std::lround(seconds * ScriptRunner::kFramesPerSecond));
}

void frames(ScriptRunner& runner, std::string_view argument) { runner.runFrames(parseFrameCount("frames", argument, kWaitLimitFrames)); }

// The clock counts nanoseconds in 64 bits: an advance must keep it inside the years it can hold.
void advanceClock(ScriptRunner& runner, std::string_view argument) {
    if (!argument.starts_with('+')) throw ScriptError(fmt::format("malformed line: clock needs +SECONDS, got \"{}\"", argument));
    const double seconds = parseSeconds("clock", argument.substr(1), kClockAdvanceLimitSeconds);
    const auto now = runner.app().wallClock().now().time_since_epoch();
    const double room = std::chrono::duration<double>(eng::WallTime::max().time_since_epoch() - now).count();
    if (seconds >= room - kClockAdvanceLimitSeconds / 100)
        throw ScriptError(fmt::format("clock +{} would take the clock past what it can hold", argument.substr(1)));
    runner.app().wallClock().advance(std::chrono::duration<double>(seconds));
}

void click(ScriptRunner& runner, std::string_view argument) {
    const std::string_view path = requireSomething("click", "an object path", argument);
    eng::GameObject* target = resolvePath(runner.app(), path, PathPreference::Clickable);
    if (!target) throw ScriptError(fmt::format("no object matches {}", path));
    const eng::ui::ClickResult result = eng::ui::clickObject(runner.app(), *target);
    if (!result.ok()) throw ScriptError(fmt::format("cannot click {}: {}", path, result.detail));
}

// The key goes down before one frame and up before the next, so each edge lands in its own frame.
void key(ScriptRunner& runner, std::string_view argument) {
    const auto [name, rest] = splitFirstWord(requireSomething("key", "a key name", argument));
    if (!rest.empty()) throw ScriptError(fmt::format("malformed line: key takes one key name, got \"{}\"", argument));
    if (!eng::isKeyName(name))
        throw ScriptError(fmt::format("there is no key \"{}\" (names as the game reads them: Escape, A, PageDown, ...)", name));
    // Through the input system, as a keyboard would, so named buttons bound to the key follow it.
    eng::InputSystem& input = eng::InputSystem::of(runner.app());
    input.keyDown(name);
    runner.runFrames(1);
    input.keyUp(name);
    runner.runFrames(1);
}

// The store is edited the way `longshot prefs` edits it, so both accept and refuse the same values.
void editPrefs(ScriptRunner& runner, const std::vector<std::string>& words) {
    std::ostringstream out, err;
    if (eng::runPrefsCommand(runner.app().prefs(), words, out, err) == 0) return;
    std::string message = err.str();
    if (message.starts_with("prefs: ")) message.erase(0, 7);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    throw ScriptError(message);
}

void setPref(ScriptRunner& runner, std::string_view argument) {
    const auto [key, typeAndValue] = splitFirstWord(argument);
    const auto [type, value] = splitFirstWord(typeAndValue);
    if (key.empty() || type.empty())
        throw ScriptError("malformed line: pref set needs KEY int|float|string VALUE");
    editPrefs(runner, {"set", std::string(key), std::string(type), std::string(value)});
}

void deletePref(ScriptRunner& runner, std::string_view argument) {
    editPrefs(runner, {"delete", std::string(requireSomething("pref delete", "a key", argument))});
}

void quit(ScriptRunner& runner, std::string_view argument) {
    requireNothing("quit", argument);
    runner.app().quit();
}

// What the video-ad service answers from now on: whether it has an ad ready, and how a shown ad ends.
void setAdsReady(ScriptRunner& runner, std::string_view argument) {
    bool ready;
    if (argument == "on")
        ready = true;
    else if (argument == "off")
        ready = false;
    else
        throw ScriptError(fmt::format("malformed line: ads ready needs on or off, got \"{}\"", argument));
    eng::VideoAdService::of(runner.app()).settings().ready = ready;
}

void setAdsResult(ScriptRunner& runner, std::string_view argument) {
    eng::AdResult result;
    if (argument == "finished")
        result = eng::AdResult::Finished;
    else if (argument == "skipped")
        result = eng::AdResult::Skipped;
    else if (argument == "failed")
        result = eng::AdResult::Failed;
    else
        throw ScriptError(
            fmt::format("malformed line: ads result needs finished, skipped or failed, got \"{}\"", argument));
    eng::VideoAdService::of(runner.app()).settings().nextResult = result;
}

// What the purchase service answers from now on: whether the store can sell, and how a purchase ends.
void setPurchaseReady(ScriptRunner& runner, std::string_view argument) {
    if (argument != "on" && argument != "off")
        throw ScriptError(fmt::format("malformed line: purchase ready needs on or off, got \"{}\"", argument));
    eng::PurchaseService::of(runner.app()).settings().ready = argument == "on";
}

void setPurchaseResult(ScriptRunner& runner, std::string_view argument) {
    eng::PurchaseResult result;
    if (argument == "purchased")
        result = eng::PurchaseResult::Purchased;
    else if (argument == "cancelled")
        result = eng::PurchaseResult::Cancelled;
    else if (argument == "failed")
        result = eng::PurchaseResult::Failed;
    else
        throw ScriptError(fmt::format(
            "malformed line: purchase result needs purchased, cancelled or failed, got \"{}\"", argument));
    eng::PurchaseService::of(runner.app()).settings().nextResult = result;
}

void addPurchaseCommands(ScriptRunner& runner) {
    runner.addCommand("purchase ready", setPurchaseReady);
    runner.addCommand("purchase result", setPurchaseResult);
    runner.addCommand("purchase", [](ScriptRunner&, std::string_view argument) {
        throw ScriptError(fmt::format(
            "malformed line: purchase needs ready on|off or result purchased|cancelled|failed, got \"{}\"",
            argument));
    });
}

void addAdsCommands(ScriptRunner& runner) {
    runner.addCommand("ads ready", setAdsReady);
    runner.addCommand("ads result", setAdsResult);
    runner.addCommand("ads", [](ScriptRunner&, std::string_view argument) {
        throw ScriptError(fmt::format(
            "malformed line: ads needs ready on|off or result finished|skipped|failed, got \"{}\"", argument));
    });
}

// --- the mission: shooting, the weapon switch, the autopilot ---

// How long `shoot` waits for the drawn gun to be ready (a reload, the fire rate, a gun just drawn).
constexpr long kShotWaitLimitFrames = 10 * ScriptRunner::kFramesPerSecond;
constexpr const char* kSwitchButton = "SwitchWeaponButton";

// The player's root: the object whose look the view turns.
eng::GameObject& requirePlayer(eng::Application& app) {
    auto* look = app.findObjectOfType<eng::fps::MouseLook>();
    if (!look) throw ScriptError("there is no player in this scene");
    return look->gameObject();
}

eng::fps::WeaponOrder& requireWeapons(eng::GameObject& player) {
    auto* order = player.getComponent<eng::fps::WeaponOrder>();
    if (!order) throw ScriptError("the player has no weapons");
    return *order;
}

std::string drawnGun(const eng::fps::WeaponOrder& order) {
    const eng::fps::Weapon* w = order.current();
    return w ? w->gameObject().name : std::string();
}

// "PATH Head" -> PATH and "Head"; a line without a final zone word is all path.
std::pair<std::string_view, std::string_view> splitZone(std::string_view argument) {
    const size_t blank = argument.find_last_of(" \t");
    if (blank == std::string_view::npos) return {argument, {}};
    const std::string_view word = argument.substr(blank + 1);
    if (word != "Head" && word != "Body" && word != "Legs") return {argument, {}};
    std::string_view path = argument.substr(0, blank);
    while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.remove_suffix(1);
    return {path, word};
}

eng::GameObject* findZone(eng::GameObject& obj, std::string_view zone) {
    if (obj.compareTag(zone) && obj.activeInHierarchy()) return &obj;
    for (eng::GameObject* child : obj.children())
        if (eng::GameObject* found = findZone(*child, zone)) return found;
    return nullptr;
}

std::string describeShot(const eng::fps::Weapon& weapon) {
    const auto& shot = weapon.lastShot();
    if (shot.projectile) return fmt::format("shoot: {} launched {}", weapon.gameObject().name, shot.projectile->name);
    if (shot.impacts.empty()) return fmt::format("shoot: {} hit nothing", weapon.gameObject().name);
    const eng::fps::ShotImpact& first = shot.impacts.front();
    const eng::GameObject* hit = first.object.get();
    std::string what = hit ? hit->name : std::string("something gone");
    // A hit zone is named by its tag and its character: "Head of Dock Soldier 1".
    if (hit && hit->parent() && (hit->tag == "Head" || hit->tag == "Body" || hit->tag == "Legs"))
        what = fmt::format("{} of {}", hit->tag, hit->parent()->name);
    const char* note = first.deferred ? " (the bullet camera follows it)" : first.damaged ? "" : " (no damage)";
    return fmt::format("shoot: {} hit {}{}", weapon.gameObject().name, what, note);
}

// What "PATH [zone]" names: that zone of the object, or the object itself without a zone word.
eng::GameObject& requireAimTarget(eng::Application& app, std::string_view path, std::string_view zoneName) {
    eng::GameObject* obj = resolvePath(app, path, PathPreference::Active);
    if (!obj) throw ScriptError(fmt::format("no object matches {}", path));
    if (zoneName.empty()) return *obj;
    eng::GameObject* zone = findZone(*obj, zoneName);
    if (!zone) throw ScriptError(fmt::format("{} has no active {} zone", path, zoneName));
    return *zone;
}

// Aims the view at the zone (or the middle of the object) and fires the drawn gun once, waiting for it
// to be ready first.
void shoot(ScriptRunner& runner, std::string_view argument) {
    const auto [path, zoneName] = splitZone(requireSomething("shoot", "an object path", argument));
    eng::Application& app = runner.app();
    eng::GameObject& player = requirePlayer(app);
    eng::GameObject* aimAt = &requireAimTarget(app, path, zoneName);
    // Frames may run before the shot: everything is held weakly and looked at again after them.
    const eng::Ref<eng::fps::WeaponOrder> order(&requireWeapons(player));
    const eng::Ref<eng::fps::MouseLook> look(player.getComponent<eng::fps::MouseLook>());
    const eng::Ref<eng::fps::PlayerBody> body(player.getComponent<eng::fps::PlayerBody>());
    const eng::Ref<eng::fps::Weapon> weapon(order->current());
    if (!weapon) throw ScriptError("the player holds no weapon");
    const std::string gun = weapon->gameObject().name;
    const eng::Ref<eng::GameObject> zoneRef(aimAt);
    for (long frames = 0; !weapon->ready(); ++frames) {
        if (!weapon->hasAmmo()) throw ScriptError(fmt::format("the {} has no rounds left", gun));
        if (frames >= kShotWaitLimitFrames)
            throw ScriptError(fmt::format("the {} was not ready to fire after 10 s", gun));
        if (runner.runFrames(1) == 0) return;  // the game quit
        if (!order || !look || !weapon) throw ScriptError("the player was gone before the shot");
        if (!zoneRef) throw ScriptError(fmt::format("{} was gone before the shot", path));
        if (order->current() != weapon.get()) throw ScriptError("the drawn gun changed before the shot");
    }
    if (body && body->down()) throw ScriptError("the player is dead");
    look->lookAt(game::aimPointOf(*zoneRef));
    if (!weapon->pullTrigger()) throw ScriptError(fmt::format("the {} did not fire", gun));
    eng::logMessage(describeShot(*weapon));
}

// Turns the player's view straight at the object (or that zone of it), firing nothing.
void look(ScriptRunner& runner, std::string_view argument) {
    const auto [path, zoneName] = splitZone(requireSomething("look", "an object path", argument));
    eng::Application& app = runner.app();
    eng::GameObject& player = requirePlayer(app);
    eng::GameObject& aimAt = requireAimTarget(app, path, zoneName);
    auto* view = player.getComponent<eng::fps::MouseLook>();
    if (!view) throw ScriptError("the player has no look to turn");
    view->lookAt(game::aimPointOf(aimAt));
}

// Presses the weapon-switch button as a finger would; the kit draws the gun in the next frame.
void pressSwitchButton(ScriptRunner& runner) {
    eng::GameObject* button = resolvePath(runner.app(), kSwitchButton, PathPreference::Clickable);
    if (!button) throw ScriptError(fmt::format("no object matches {}", kSwitchButton));
    const eng::ui::ClickResult result = eng::ui::clickObject(runner.app(), *button);
    if (!result.ok()) throw ScriptError(fmt::format("cannot press {}: {}", kSwitchButton, result.detail));
    runner.runFrames(2);
}

void weapon(ScriptRunner& runner, std::string_view argument) {
    const std::string_view name = requireSomething("weapon", "next or a gun's name", argument);
    eng::GameObject& player = requirePlayer(runner.app());
    eng::fps::WeaponOrder& order = requireWeapons(player);
    if (name == "next") {
        pressSwitchButton(runner);
        return;
    }
    // Every gun of the cycle comes round once within as many presses as there are guns.
    size_t presses = size_t(order.slotCount());
    if (auto* hub = player.getComponent<game::InputControl>()) presses = std::max(presses, hub->Sniper.size());
    const eng::Ref<eng::fps::WeaponOrder> orderRef(&order);
    for (size_t i = 0; i <= presses; ++i) {
        if (!orderRef) throw ScriptError("the player was gone before the gun was drawn");
        if (drawnGun(order) == name) return;
        if (i == presses) break;
        pressSwitchButton(runner);
    }
    throw ScriptError(fmt::format("{} was not drawn after {} presses of {} (the drawn gun is {})", name, presses,
                                  kSwitchButton, drawnGun(order).empty() ? "none" : drawnGun(order)));
}

void bot(ScriptRunner& runner, std::string_view argument) {
    if (argument != "on" && argument != "off")
        throw ScriptError(fmt::format("malformed line: bot needs on or off, got \"{}\"", argument));
    eng::Application& app = runner.app();
    if (argument == "on") {
        eng::GameObject& player = requirePlayer(app);
        if (!player.getComponent<eng::fps::FpsInputRecord>()) throw ScriptError("the player has no input record");
        if (!player.getComponent<game::MissionBot>()) player.addComponent<game::MissionBot>();
        return;
    }
    for (game::MissionBot* b : app.findObjectsOfType<game::MissionBot>()) app.destroy(*b);
}

void addMissionCommands(ScriptRunner& runner) {
    runner.addCommand("shoot", shoot);
    runner.addCommand("look", look);
    runner.addCommand("weapon", weapon);
    runner.addCommand("bot", bot);
}

// Commands that only a run in a window has (addWindowCommands replaces them there); headless they fail.
void addLaterCommands(ScriptRunner& runner) {
    for (const char* name : {"screenshot"}) {
        runner.addCommand(name, [name](ScriptRunner&, std::string_view) {
            throw ScriptError(fmt::format("{} is not available in this build", name));
        });
    }
}

}  // namespace

void addActionCommands(ScriptRunner& runner) {
    runner.addCommand("scene", loadScene);
    runner.addCommand("wait", wait);
    runner.addCommand("frames", frames);
    runner.addCommand("clock", advanceClock);
    runner.addCommand("click", click);
    runner.addCommand("key", key);
    runner.addCommand("pref set", setPref);
    runner.addCommand("pref delete", deletePref);
    runner.addCommand("quit", quit);
    addAdsCommands(runner);
    addPurchaseCommands(runner);
    addMissionCommands(runner);
    addLaterCommands(runner);
}

}  // namespace longshot
