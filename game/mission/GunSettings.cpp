/*
 * Turns a guns document into one GunSettings per mission gun, or into nothing plus one logged
 * error. Both public readers open a document and hand it to parseGuns, which wraps each gun
 * element in a GunElement and lets readGun pull the attributes through checked getters. A getter
 * that meets a fault throws GunsFault, which unwinds to the one catch in parseGuns, so the first
 * fault ends the read. applyGunSettings is a separate, later step that copies one finished entry
 * onto a kit weapon.
 */
#include "game/mission/GunSettings.hpp"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>

#include "engine/content/ContentDocument.hpp"
#include "engine/content/ContentNumbers.hpp"
#include "engine/core/Log.hpp"

namespace game {

namespace {

using eng::fps::WeaponKind;

// A fault in the guns file, its message already prefixed with the file:line:column at fault. It only
// travels inside this reader.
struct GunsFault {
    std::string message;
};

// The attributes accepted on any gun, whatever its kind. A new setting must be added here as well
// as in readGun, or files that use it are refused. Attributes that suit only some kinds pass this
// list and are judged later, in readGun.
constexpr std::string_view kAttributes[] = {
    "name",  "kind",   "damage",       "fireRate",     "automatic",  "clip",    "reserve", "reload",
    "draw",  "spread", "zoomedSpread", "movingSpread", "range",      "pellets", "zoom",    "impactForce",
    "sound", "speed",  "blastRadius",  "blastDamage",  "blastForce", "fuse",
};

// named() compares these spellings exactly, case included, and lists them in this order when
// nothing matches.
constexpr std::pair<WeaponKind, std::string_view> kKinds[] = {
    {WeaponKind::Hitscan, "Hitscan"},   {WeaponKind::Shotgun, "Shotgun"}, {WeaponKind::Scoped, "Scoped"},
    {WeaponKind::Launcher, "Launcher"}, {WeaponKind::Grenade, "Grenade"},
};
constexpr std::pair<GunSound, std::string_view> kSounds[] = {
    {GunSound::Pistol, "Pistol"},
    {GunSound::Rifle, "Rifle"},
    {GunSound::Shotgun, "Shotgun"},
    {GunSound::Sniper, "Sniper"},
    {GunSound::RocketLaunch, "RocketLaunch"},
    {GunSound::SMG, "SMG"},
    {GunSound::Marksman, "Marksman"},
    {GunSound::Throw, "Throw"},
};

// Works on any table whose entries carry a printable `second`; kSounds yields "Pistol, Rifle,
// Shotgun, ...".
template <class Table>
std::string namesOf(const Table& table) {
    std::string out;
    for (const auto& entry : table) {
        if (!out.empty()) out += ", ";
        out += entry.second;
    }
    return out;
}

// Takes the listing order, not the slot order. Both arrays hold the same eight names, so a message
// names every gun either way.
std::string gunNames() {
    std::string out;
    for (std::string_view name : kMissionGunList) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

// The highest value of each setting (docs/mission.md): far beyond any gun of the game, low enough that
// no shot, clip or blast can stall a frame or overflow what the kit counts.
constexpr struct {
    // Caps blastDamage as well as damage.
    float damage = 100'000;
    // Shared by fireRate, reload, draw and fuse.
    float seconds = 60;
    int clip = 1'000;
    int reserve = 10'000;
    float degrees = 90;
    float metres = 5'000;
    float force = 100'000;
    int pellets = 64;
    float zoom = 100;
    float speed = 5'000;
    float blastRadius = 100;
} kMost;

// A read-only view of one element whose getters either return a checked value or throw. It keeps a
// reference to the document for locating faults, so it must not outlive it.
class GunElement {
public:
    GunElement(const pugi::xml_node& node, const eng::ContentDocument& doc) : node_(node), doc_(doc) {}

    // The format continues a sentence that label() begins, so it starts with a verb or a setting's
    // name: clip="0" on the M4 gives `<Gun> "M4" clip must be at least 1, not 0` after the
    // location. Being noreturn lets flag() and named() end on a call to it.
    template <class... A>
    [[noreturn]] void fail(fmt::format_string<A...> format, A&&... args) const {
        throw GunsFault{doc_.locate(node_) + ": " + label() + fmt::format(format, std::forward<A>(args)...)};
    }

    // Has to run even though the getters check what they read: a misspelt optional attribute would
    // otherwise go unnoticed and leave its default in place, such as a spread of 1.
    void expectKnownAttributes() const {
        for (pugi::xml_attribute attribute : node_.attributes()) {
            std::string_view name = attribute.name();
            if (std::find(std::begin(kAttributes), std::end(kAttributes), name) == std::end(kAttributes))
                fail("has no attribute {}", name);
        }
        // Only child elements and text are refused; other nodes, such as comments, pass.
        for (pugi::xml_node child : node_.children()) {
            if (child.type() == pugi::node_element) fail("can't hold <{}>; its settings are attributes", child.name());
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                fail("holds text; its settings are attributes");
        }
    }

    // The copy into a std::string supplies the terminating null that pugixml needs and a
    // string_view does not promise. An attribute that is present but empty counts as present.
    bool has(std::string_view name) const { return bool(node_.attribute(std::string(name).c_str())); }
    // Gives an empty string for an absent attribute, so a caller that must tell the two apart asks
    // has() or require() first.
    std::string text(std::string_view name) const { return node_.attribute(std::string(name).c_str()).value(); }

    void require(std::string_view name) const {
        if (!has(name)) fail("needs {}", name);
    }

    float decimal(std::string_view name, float fallback) const {
        if (!has(name)) return fallback;
        auto value = eng::parsePlainDecimal(text(name));
        if (!value) fail("{} holds \"{}\", which is not a decimal number", name, text(name));
        return *value;
    }
    // Required, above 0 and at most `highest`.
    float positive(std::string_view name, float highest) const {
        require(name);
        // The fallback of 0 is never reached, since require() has already thrown for an absent
        // attribute.
        return positive(name, 0, highest);
    }
    // A fallback passes through the same checks as a value from the file, so it too must be above
    // 0 and within `highest`.
    float positive(std::string_view name, float fallback, float highest) const {
        float value = decimal(name, fallback);
        // Written as a negation so that a NaN, which compares false with everything, would be
        // refused too.
        if (!(value > 0)) fail("{} must be above 0, not {}", name, value);
        return atMost(name, value, highest);
    }
    float notNegative(std::string_view name, float fallback, float highest) const {
        float value = decimal(name, fallback);
        if (value < 0) fail("{} must not be below 0, not {}", name, value);
        return atMost(name, value, highest);
    }
    // The fallback is returned without a range check. A caller whose fallback lies outside the
    // range must call require() first, as readGun does for clip.
    int whole(std::string_view name, int fallback, int lowest, int highest) const {
        if (!has(name)) return fallback;
        auto value = eng::parsePlainInt(text(name));
        if (!value) fail("{} holds \"{}\", which is not a whole number", name, text(name));
        if (*value < lowest) fail("{} must be at least {}, not {}", name, lowest, *value);
        return atMost(name, *value, highest);
    }
    // The limit itself is allowed: a clip of 1000 passes and 1001 fails. Value and limit must have
    // the same type for T to be deduced.
    template <class T>
    T atMost(std::string_view name, T value, T highest) const {
        if (value > highest) fail("{} must be at most {}, not {}", name, highest, value);
        return value;
    }
    // Only the exact lower-case words count; "True" or "1" is a fault, not a false.
    bool flag(std::string_view name, bool fallback) const {
        if (!has(name)) return fallback;
        std::string value = text(name);
        if (value == "true") return true;
        if (value == "false") return false;
        fail("{} holds \"{}\"; it is true or false", name, value);
    }
    // Splits on whitespace, so "2 4.5" gives {2, 4.5}. An absent attribute gives an empty list,
    // and one bad word fails the whole attribute.
    std::vector<float> decimals(std::string_view name) const {
        std::istringstream in(text(name));
        std::vector<float> out;
        for (std::string word; in >> word;) {
            auto value = eng::parsePlainDecimal(word);
            if (!value) fail("{} holds \"{}\", which is not decimal numbers", name, text(name));
            out.push_back(*value);
        }
        return out;
    }
    template <class E, std::size_t N>
    E named(std::string_view name, const std::pair<E, std::string_view> (&table)[N]) const {
        std::string value = text(name);
        for (const auto& [entry, entryName] : table)
            if (entryName == value) return entry;
        fail("{} \"{}\" is unknown; it is one of {}", name, value, namesOf(table));
    }

private:
    // Ends in a space because fail() appends its text directly. A gun without a name still gets a
    // readable label, as in "<Gun> needs name".
    std::string label() const {
        std::string name = node_.attribute("name").value();
        return name.empty() ? "<Gun> " : fmt::format("<Gun> \"{}\" ", name);
    }

    pugi::xml_node node_;
    const eng::ContentDocument& doc_;
};

// Reads in a fixed order, which decides which of several faults is reported. The kind comes early
// because the pellet, zoom and projectile rules depend on it. Whether the name belongs to the
// mission is left to parseGuns.
GunSettings readGun(const GunElement& element) {
    element.expectKnownAttributes();
    GunSettings gun;
    element.require("name");
    gun.name = element.text("name");
    // Without this, an absent kind would be reported as an unknown one.
    element.require("kind");
    gun.kind = element.named("kind", kKinds);
    gun.damage = element.positive("damage", kMost.damage);
    gun.fireRate = element.positive("fireRate", kMost.seconds);
    gun.automatic = element.flag("automatic", false);
    // Without this, an absent clip would come back as the unchecked fallback 0, below the lowest
    // allowed value of 1.
    element.require("clip");
    gun.clip = element.whole("clip", 0, 1, kMost.clip);
    element.require("reserve");
    gun.reserve = element.whole("reserve", 0, 0, kMost.reserve);
    gun.reload = element.positive("reload", kMost.seconds);
    // Passing the field itself as the fallback keeps the struct's default when the attribute is
    // absent: draw stays 0.3. The spreads and impactForce work the same way.
    gun.draw = element.notNegative("draw", gun.draw, kMost.seconds);
    gun.spread = element.notNegative("spread", gun.spread, kMost.degrees);
    gun.zoomedSpread = element.notNegative("zoomedSpread", gun.zoomedSpread, kMost.degrees);
    gun.movingSpread = element.notNegative("movingSpread", gun.movingSpread, kMost.degrees);
    gun.range = element.positive("range", kMost.metres);
    gun.impactForce = element.notNegative("impactForce", gun.impactForce, kMost.force);
    if (element.has("sound")) gun.sound = element.named("sound", kSounds);

    // A shotgun must state its pellets. Any other kind keeps the default of 1 and may not carry
    // the attribute, not even as pellets="1".
    if (gun.kind == WeaponKind::Shotgun) {
        element.require("pellets");
        gun.pellets = element.whole("pellets", 1, 1, kMost.pellets);
    } else if (element.has("pellets")) {
        element.fail("has pellets, but only a Shotgun fires pellets");
    }

    // Any kind may have zoom levels, but only Scoped must. A level of 1 is the lowest accepted, so
    // "2 4" passes and "0.5" fails.
    gun.zoomLevels = element.decimals("zoom");
    for (float level : gun.zoomLevels)
        if (!(level >= 1 && level <= kMost.zoom)) element.fail("zoom levels magnify from 1 to {}: not {}", kMost.zoom, level);
    if (gun.kind == WeaponKind::Scoped && gun.zoomLevels.empty()) element.fail("is Scoped and needs zoom levels");

    bool launches = gun.kind == WeaponKind::Launcher || gun.kind == WeaponKind::Grenade;
    // Refuses projectile settings on kinds that launch nothing, rather than ignoring them. A
    // Launcher's fuse gets past this loop and is refused below.
    for (std::string_view name : {"speed", "blastRadius", "blastDamage", "blastForce", "fuse"}) {
        if (!launches && element.has(name))
            element.fail("has {}, but only a Launcher or a Grenade launches anything", name);
    }
    if (launches) {
        // Speed, blast radius and blast damage are required; blastForce falls back to 0 and a
        // grenade's fuse to 3 seconds.
        gun.speed = element.positive("speed", kMost.speed);
        gun.blastRadius = element.positive("blastRadius", kMost.blastRadius);
        gun.blastDamage = element.positive("blastDamage", kMost.damage);
        gun.blastForce = element.notNegative("blastForce", 0, kMost.force);
        if (gun.kind == WeaponKind::Grenade)
            gun.fuse = element.positive("fuse", gun.fuse, kMost.seconds);
        else if (element.has("fuse"))
            element.fail("has fuse, but only a Grenade burns one");
    }
    return gun;
}

// Guns may stand in any order in the file. Each is filed under its slot first, and a second pass
// then builds the list, so entry i of the result is the gun kMissionGunOrder[i].
std::optional<std::vector<GunSettings>> parseGuns(const eng::ContentDocument& doc) {
    try {
        pugi::xml_node root = doc.root();
        GunElement rootElement(root, doc);
        if (std::string_view(root.name()) != "Guns")
            throw GunsFault{doc.locate(root) + ": the guns file's root is <" + root.name() + ">, not <Guns>"};
        // An empty optional marks a slot no gun has claimed yet; that is how both duplicates and
        // missing guns are found.
        std::vector<std::optional<GunSettings>> bySlot(kMissionGunOrder.size());
        for (pugi::xml_node child : root.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                throw GunsFault{doc.locate(child) + ": <Guns> holds text; it holds <Gun> elements"};
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) != "Gun")
                throw GunsFault{doc.locate(child) + ": <Guns> can't hold <" + child.name() + ">: it holds <Gun>"};
            GunElement element(child, doc);
            GunSettings gun = readGun(element);
            auto at = std::find(kMissionGunOrder.begin(), kMissionGunOrder.end(), gun.name);
            if (at == kMissionGunOrder.end()) element.fail("is not a gun of the mission; they are {}", gunNames());
            // The position in the order array is the slot: "M4" is found at index 3 and fills
            // bySlot[3].
            auto& slot = bySlot[size_t(at - kMissionGunOrder.begin())];
            if (slot) element.fail("is listed twice");
            slot = std::move(gun);
        }
        std::vector<GunSettings> guns;
        // A missing gun has no element to point at, so the fault is located at the root. If
        // several are missing, the one in the lowest slot is named.
        for (size_t i = 0; i < bySlot.size(); ++i) {
            if (!bySlot[i])
                throw GunsFault{doc.locate(root) + ": the guns file has no <Gun> \"" +
                                std::string(kMissionGunOrder[i]) + "\"; the mission carries " + gunNames()};
            guns.push_back(std::move(*bySlot[i]));
        }
        return guns;
    } catch (const GunsFault& fault) {
        // Only this reader's own fault ends here; any other exception passes on to the caller.
        eng::logError("{}", fault.message);
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::vector<GunSettings>> readGunSettings(eng::Application& app) {
    auto doc = eng::openRecords(app, kGunsResource);
    if (!doc) return std::nullopt;  // reported
    return parseGuns(*doc);
}

// The settings own their strings and vectors, so the document can go when this returns.
std::optional<std::vector<GunSettings>> readGunSettingsText(std::string source, std::string text) {
    auto doc = eng::openRecordsFromText(std::move(source), std::move(text));
    if (!doc) return std::nullopt;  // reported
    return parseGuns(*doc);
}

// Overwrites the ammunition too, so applying it to a weapon in use refills it. The name, speed,
// blast and fuse values are not copied here.
void applyGunSettings(eng::Application& app, const GunSettings& gun, eng::fps::Weapon& weapon) {
    weapon.kind = gun.kind;
    weapon.damage = gun.damage;
    weapon.fireRate = gun.fireRate;
    weapon.automatic = gun.automatic;
    weapon.clipSize = gun.clip;
    weapon.ammoInClip = gun.clip;
    weapon.reserveAmmo = gun.reserve;
    weapon.maxReserveAmmo = gun.reserve;
    weapon.reloadTime = gun.reload;
    weapon.drawTime = gun.draw;
    weapon.spread = gun.spread;
    weapon.zoomedSpread = gun.zoomedSpread;
    weapon.movingSpread = gun.movingSpread;
    weapon.range = gun.range;
    weapon.pellets = gun.pellets;
    weapon.zoomLevels = gun.zoomLevels;
    weapon.impactForce = gun.impactForce;
    const SoundBank& sounds = SoundBank::of(app);
    // Assigned even when the gun names no sound, so a shot sound set earlier on the weapon does
    // not linger.
    weapon.fireSound = gun.sound ? sounds.gunShot(*gun.sound) : nullptr;
    weapon.reloadSound = sounds.reload;
}

}  // namespace game
