/*
 * Turns the XML text of a level into a LevelData, or logs one message and returns nothing. The
 * entry points open a document and hand it to a LevelParser, which wraps nodes in Element objects,
 * checks their attributes and children against lists of known names, and fills one LevelData as it
 * goes. The first fault throws a LevelFault that ends the whole read, so no half-read level gets
 * out. Order matters: steps are counted and templates and geometry read before the remaining
 * actors, whose checks use them. Geometry may also come from separate place files, which are
 * confined to the content folder.
 */
#include "game/level/LevelReader.hpp"

#include <spdlog/fmt/fmt.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <span>
#include <sstream>

#include "engine/content/ContentDocument.hpp"
#include "engine/content/ContentNumbers.hpp"
#include "engine/core/Log.hpp"

namespace game {

namespace {

using eng::Vec3;

// The largest magnitude of a level's decimals (metres, degrees, seconds, speeds) and whole numbers
// (scores, rewards, indices): docs/levels.md.
constexpr float kLevelDecimalLimit = 100'000;
// A 32-bit int can hold the sum of 2147 values of this size, so adding up a level's scores stays
// well clear of overflow.
constexpr int kLevelWholeLimit = 1'000'000;
using eng::Vec4;
using Names = std::span<const std::string_view>;

// A fault in the level file. Its message starts with the file:line:column of the element at fault.
// It only travels inside this reader: readLevelText catches it and logs it.
struct LevelFault {
    std::string message;
};

// The steepest ramp agents can walk. The navigation mesh's voxels (0.3 across, 0.2 high) follow a
// slope as one surface only while it rises at most one voxel per voxel across; steeper ramps break up.
constexpr float kSteepestRampDegrees = 30.f;
// The lowest doorway: agents are 2 m tall and the frame's lintel must clear them.
constexpr float kLowestDoorway = 2.2f;

// These lists say which attributes an element may carry, not which it must carry; the readers
// demand the required ones themselves. Elements combine several lists in one expect call.
constexpr std::string_view kPlacement[] = {"position", "yaw"};
constexpr std::string_view kNamedPlacement[] = {"name", "position", "yaw"};
constexpr std::string_view kLook[] = {"material", "color"};
// Shared by templates, step riflemen and sky divers. Keep it in step with applySettings: a name
// listed here but not read there would be accepted and ignored, and one read there but not listed
// here would be refused by expect. The kind is read by the callers, because it selects the
// template first.
constexpr std::string_view kRiflemanSettings[] = {
    "kind",         "behaviour",           "Health",         "score",         "cashReward", "fireRate",
    "walkSpeed",    "_walkSpeedAnim",      "runSpeed",       "_runSpeedAnim", "aimingX",    "aimingY",
    "StandingAnim", "indexOfStandingAnim", "randomStanding", "PingPong",      "ragdoll",
    "bulletDamage",
};
constexpr std::string_view kRiflemanChildren[] = {"AlertPoint", "WalkingPoint"};
constexpr std::string_view kWaypointOnly[] = {"Waypoint"};
constexpr std::string_view kPositionOnly[] = {"position"};

// Builds the list of accepted names for fault messages: "Cover" and "Ramp" give "Cover, Ramp", and
// an empty list gives an empty string.
std::string join(Names names) {
    std::string out;
    for (std::string_view name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

// One element being read. Every attribute and child it has must be one the reader knows for it, so a
// misspelt name is reported instead of silently leaving a default.
class Element {
public:
    // Both the node and the document are borrowed, so an Element must not outlive the
    // ContentDocument it was made from.
    Element(const pugi::xml_node& node, const eng::ContentDocument& doc) : node_(node), doc_(&doc) {}

    std::string_view tag() const { return node_.name(); }
    // "file:line:column" of the element.
    std::string where() const { return doc_->locate(node_); }

    // Throws instead of returning, which is why functions such as flag and choice can end on a
    // call to it without a return value. The message is a finished string, so it stays valid after
    // the document is gone.
    template <class... A>
    [[noreturn]] void fail(fmt::format_string<A...> format, A&&... args) const {
        throw LevelFault{doc_->locate(node_) + ": " + fmt::format(format, std::forward<A>(args)...)};
    }

    // Refuses attributes outside `lists` and child elements outside `children`; refuses text too.
    void expect(std::initializer_list<Names> lists, Names children = {}) const {
        // Attributes are checked before children, and the first unknown one ends the read. A name
        // may appear in more than one list without harm.
        for (pugi::xml_attribute attribute : node_.attributes()) {
            bool known = false;
            for (Names list : lists)
                for (std::string_view name : list) known = known || name == attribute.name();
            if (!known) fail("<{}> has no attribute {}", tag(), attribute.name());
        }
        for (pugi::xml_node child : node_.children()) {
            // Text is refused because the readers look at attributes alone; a value written
            // between the tags would otherwise be lost without a word.
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                fail("<{}> holds text \"{}\"; its settings are attributes", tag(), trimmed(child.value()));
            // Comments and other non-element nodes are skipped, so they may stand anywhere among
            // the children.
            if (child.type() != pugi::node_element) continue;
            bool known = false;
            for (std::string_view name : children) known = known || name == child.name();
            if (!known) {
                // The fault is raised on the child, so the reported line and column point at the
                // misplaced element and not at its parent.
                if (children.empty()) Element(child, *doc_).fail("<{}> can't hold <{}>", tag(), child.name());
                Element(child, *doc_).fail("<{}> can't hold <{}>: it holds {}", tag(), child.name(), join(children));
            }
        }
    }

    // Gives the direct children with this tag in document order, or an empty vector when there are
    // none; deeper descendants are not searched.
    std::vector<Element> children(std::string_view name) const {
        std::vector<Element> out;
        for (pugi::xml_node child : node_.children())
            if (child.type() == pugi::node_element && name == child.name()) out.emplace_back(child, *doc_);
        return out;
    }
    std::vector<Element> elementChildren() const {
        std::vector<Element> out;
        for (pugi::xml_node child : node_.children())
            if (child.type() == pugi::node_element) out.emplace_back(child, *doc_);
        return out;
    }

    // Tests presence, not content: an attribute written as an empty string still counts as there.
    bool has(std::string_view name) const { return bool(attribute(name)); }

    // The fallback stands in for a missing attribute only. One that is present but empty gives an
    // empty string.
    std::string text(std::string_view name, std::string fallback = {}) const {
        pugi::xml_attribute a = attribute(name);
        return a ? std::string(a.value()) : std::move(fallback);
    }
    // Blanks alone count as empty, but the value is returned untrimmed, so blanks around a real
    // name are kept.
    std::string requiredText(std::string_view name) const {
        require(name);
        std::string value = text(name);
        if (trimmed(value).empty()) fail("<{}> {} is empty", tag(), name);
        return value;
    }

    // The fallback is returned as it is, without the range check; a written value must parse and
    // lie within the limit. A malformed number therefore stops the read and never turns into the
    // default.
    float decimal(std::string_view name, float fallback) const {
        pugi::xml_attribute a = attribute(name);
        if (!a) return fallback;
        auto value = eng::parsePlainDecimal(a.value());
        if (!value) fail("<{}> {} holds \"{}\", which is not a decimal number", tag(), name, a.value());
        return inRange(name, *value, kLevelDecimalLimit);
    }
    float requiredDecimal(std::string_view name) const {
        require(name);
        // The 0 is never returned: require has already thrown if the attribute is missing.
        return decimal(name, 0);
    }
    float positiveDecimal(std::string_view name, float fallback) const {
        float value = decimal(name, fallback);
        // The fallback is tested too, so a default of 0 or below is refused when the attribute is
        // missing. Writing the test as !(value > 0) also catches NaN, for which value <= 0 would
        // be false.
        if (!(value > 0)) fail("<{}> {} must be above 0, not {}", tag(), name, value);
        return value;
    }
    float requiredPositive(std::string_view name) const {
        require(name);
        return positiveDecimal(name, 0);
    }

    // Works as decimal does, for integers: the fallback when missing, a fault when the text is no
    // whole number or lies outside the limit.
    int whole(std::string_view name, int fallback) const {
        pugi::xml_attribute a = attribute(name);
        if (!a) return fallback;
        auto value = eng::parsePlainInt(a.value());
        if (!value) fail("<{}> {} holds \"{}\", which is not a whole number", tag(), name, a.value());
        return inRange(name, *value, kLevelWholeLimit);
    }

    // Matches the two lower-case words exactly; "1", "True" or an empty value is a fault, not
    // false.
    bool flag(std::string_view name, bool fallback) const {
        pugi::xml_attribute a = attribute(name);
        if (!a) return fallback;
        std::string_view value = a.value();
        if (value == "true") return true;
        if (value == "false") return false;
        fail("<{}> {} holds \"{}\"; it is true or false", tag(), name, value);
    }

    Vec3 vec3(std::string_view name) const {
        require(name);
        std::vector<float> values = decimals(name, "three decimal numbers \"x y z\"");
        // decimals has already refused words that aren't numbers, so this catches a wrong count:
        // "1 2" and "1 2 3 4" both fail here.
        if (values.size() != 3)
            fail("<{}> {} holds \"{}\", which is not three decimal numbers \"x y z\"", tag(), name, text(name));
        return {values[0], values[1], values[2]};
    }
    std::optional<Vec3> optionalVec3(std::string_view name) const {
        if (!has(name)) return std::nullopt;
        return vec3(name);
    }

    // Numbers separated by blanks: "0.5 0.8".
    std::vector<float> decimals(std::string_view name, std::string_view what = "decimal numbers") const {
        // A missing or blank attribute gives an empty vector, not a fault. Callers that need
        // values must check for presence or count the result, as vec3 does. One bad word refuses
        // the entire list.
        std::vector<float> out;
        for (const std::string& word : words(name)) {
            auto value = eng::parsePlainDecimal(word);
            if (!value) fail("<{}> {} holds \"{}\", which is not {}", tag(), name, text(name), what);
            out.push_back(inRange(name, *value, kLevelDecimalLimit));
        }
        return out;
    }
    std::vector<int> wholes(std::string_view name) const {
        std::vector<int> out;
        for (const std::string& word : words(name)) {
            auto value = eng::parsePlainInt(word);
            if (!value) fail("<{}> {} holds \"{}\", which is not whole numbers", tag(), name, text(name));
            out.push_back(inRange(name, *value, kLevelWholeLimit));
        }
        return out;
    }
    // Every number of a level lies within +-limit: a coordinate or a size of 3e38 once made a level
    // that could never be won, and sums of scores must stay inside 32 bits.
    template <class T>
    T inRange(std::string_view name, T value, T limit) const {
        // The limits themselves are allowed: for whole numbers 1000000 passes and 1000001 fails.
        // Value and limit share the type T, so a call must pass both as float or both as int.
        if (value < -limit || value > limit) fail("<{}> {} holds {}, outside -{} to {}", tag(), name, value, limit, limit);
        return value;
    }
    std::vector<std::string> words(std::string_view name) const {
        // Stream extraction splits at runs of white space and ignores it at both ends, so extra
        // blanks between numbers never produce empty words.
        std::istringstream in(text(name));
        std::vector<std::string> out;
        for (std::string word; in >> word;) out.push_back(word);
        return out;
    }

    // "#rrggbb" or "#rrggbbaa".
    Vec4 color(std::string_view name, Vec4 fallback) const {
        if (!has(name)) return fallback;
        std::string value = text(name);
        // Reads the two hex digits at `at` as one channel from 0 to 1. For "#804000", hexAt(1)
        // takes 8 and 0, makes 8 * 16 + 0 = 128 and returns 128 / 255, about 0.50.
        auto hexAt = [&](std::size_t at) -> float {
            int byte = 0;
            for (std::size_t i = at; i < at + 2; ++i) {
                char c = value[i];
                int digit = c >= '0' && c <= '9'   ? c - '0'
                            : c >= 'a' && c <= 'f' ? c - 'a' + 10
                            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                   : -1;
                if (digit < 0) fail("<{}> {} holds \"{}\", which is not a colour \"#rrggbb\"", tag(), name, value);
                byte = byte * 16 + digit;
            }
            return float(byte) / 255.f;
        };
        // This length check must come before the hexAt calls, which index the string without a
        // check of their own. With 7 characters the last pair starts at 5 and ends at 6; with 9 it
        // starts at 7 and ends at 8.
        if ((value.size() != 7 && value.size() != 9) || value[0] != '#')
            fail("<{}> {} holds \"{}\", which is not a colour \"#rrggbb\"", tag(), name, value);
        // Without an alpha pair the colour is opaque.
        return {hexAt(1), hexAt(3), hexAt(5), value.size() == 9 ? hexAt(7) : 1.f};
    }

    // A name from a fixed set, matched exactly.
    template <class E, std::size_t N>
    E choice(std::string_view name, const Named<E> (&table)[N], std::string_view what) const {
        // The attribute is required here; the overload below makes it optional. A value that isn't
        // in the table is a fault whose message lists all the accepted names, built from the same
        // table.
        require(name);
        std::string value = text(name);
        if (auto parsed = valueIn(table, value)) return *parsed;
        std::string accepted;
        for (const Named<E>& entry : table) accepted += (accepted.empty() ? "" : ", ") + std::string(entry.name);
        fail("unknown {} \"{}\" in <{}> {}: it is one of {}", what, value, tag(), name, accepted);
    }
    // The fallback covers a missing attribute alone. A misspelt value still fails, so a typing
    // error can't quietly select the default.
    template <class E, std::size_t N>
    E choice(std::string_view name, const Named<E> (&table)[N], std::string_view what, E fallback) const {
        return has(name) ? choice(name, table, what) : fallback;
    }

    void require(std::string_view name) const {
        if (!has(name)) fail("<{}> needs the attribute {}", tag(), name);
    }

private:
    // The lookup takes a null-terminated string, which a string_view doesn't promise, so the name
    // is copied into a string first.
    pugi::xml_attribute attribute(std::string_view name) const { return node_.attribute(pugi::string_t(name).c_str()); }
    // Gives a view into `s` without its outer blanks, or an empty view if there is nothing else.
    // For "  ab " the first index is 2 and the last 3, so the length is 3 - 2 + 1 = 2.
    static std::string_view trimmed(std::string_view s) {
        std::size_t first = s.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) return {};
        return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
    }

    pugi::xml_node node_;
    // Not owned. It is a pointer because a reference member would make Element unassignable.
    const eng::ContentDocument* doc_;
};

// A kind's template: the settings its riflemen start from. score and cashReward belong to the level,
// so a rifleman must get them from its template or itself.
struct RiflemanTemplate {
    RiflemanData settings;
    // These flags record that the attribute was written. The number in settings can't tell that,
    // because a default and a written value may be equal.
    bool hasScore = false;
    bool hasCashReward = false;
};

// The default look of each kind of geometry piece.
struct PieceLook {
    // Views a string literal in defaultLook, so it stays valid for the whole run.
    std::string_view material;
    Vec4 color;
};
PieceLook defaultLook(PieceKind kind) {
    switch (kind) {
        case PieceKind::Ground:
            return {"asphalt", {0.30f, 0.30f, 0.32f, 1}};
        case PieceKind::Building:
            return {"brick", {0.58f, 0.35f, 0.27f, 1}};
        case PieceKind::Roof:
            return {"concrete", {0.45f, 0.45f, 0.46f, 1}};
        case PieceKind::Wall:
            return {"concrete", {0.55f, 0.55f, 0.53f, 1}};
        case PieceKind::Cover:
            return {"wood", {0.55f, 0.42f, 0.25f, 1}};
        case PieceKind::Ramp:
            return {"metal", {0.35f, 0.37f, 0.39f, 1}};
        case PieceKind::Water:
            return {"water", {0.17f, 0.29f, 0.35f, 1}};
    }
    // Reached only by a kind that none of the cases above names.
    return {"", Vec4(1)};
}

// The content folder of a level file: the folder that holds the levels/ folder the file lies in, or
// for a file outside any levels/ folder (a level being made) the file's own folder.
std::filesystem::path contentFolderOf(const std::filesystem::path& levelFile) {
    // weakly_canonical resolves links and ".." in the part of the path that exists and accepts a
    // tail that doesn't, so a level that isn't on disk yet still gets a folder.
    std::error_code error;
    const std::filesystem::path file = std::filesystem::weakly_canonical(std::filesystem::absolute(levelFile), error);
    // Climbs from the file's own folder, so the nearest levels folder wins: /c/levels/city/a.xml
    // passes city, meets levels and gives /c. The climb ends at the root, which has no relative
    // part left.
    for (std::filesystem::path dir = file.parent_path(); dir.has_relative_path(); dir = dir.parent_path())
        if (dir.filename() == "levels") return dir.parent_path();
    return file.parent_path();
}

}  // namespace

// Resolves a place path against the folder of the level file and returns it only if it lies inside
// the content folder. It gives nothing for an absolute path, a path that can't be resolved or one
// that climbs out. Whether the file exists is left to the caller.
std::optional<std::filesystem::path> placeFileOf(const std::filesystem::path& levelFile, std::string_view file) {
    std::error_code error;
    const std::filesystem::path content = contentFolderOf(levelFile);
    const std::filesystem::path wanted = std::filesystem::path(file);
    if (wanted.is_absolute()) return std::nullopt;
    // With the level /c/levels/city/a.xml, "../../places/quay.xml" becomes /c/places/quay.xml.
    // Links are resolved before the test below, so the comparison is made on the place the path
    // really leads to.
    const std::filesystem::path resolved =
        std::filesystem::weakly_canonical(std::filesystem::absolute(levelFile).parent_path() / wanted, error);
    if (error) return std::nullopt;
    const std::filesystem::path inside = resolved.lexically_relative(content);
    // Relative to the content folder /c, /c/places/quay.xml is places/quay.xml and passes, while
    // /other/x.xml is ../other/x.xml and fails on its first part. The result is empty when the two
    // paths have no common base, such as different drives.
    if (inside.empty() || *inside.begin() == "..") return std::nullopt;
    return resolved;
}

namespace {

// One parser reads one document. Its counters, name sets and templates fill up during the read and
// are never reset, and parse moves the result out, so make a new parser for each level and call
// parse once.
class LevelParser {
public:
    explicit LevelParser(const eng::ContentDocument& doc) : doc_(doc) {}

    LevelData parse() {
        Element root(doc_.root(), doc_);
        if (root.tag() != "Level") root.fail("a level file's root element is <Level>, not <{}>", root.tag());
        // The arrays are temporaries that live until the end of this statement. That is long
        // enough for the spans over them, since expect keeps nothing.
        root.expect({std::array<std::string_view, 4>{"name", "tutorial", "timeOfDay", "dressing"}},
                    std::array<std::string_view, 8>{"Templates", "Geometry", "PlayerStart", "Step", "Helicopter",
                                                    "Door", "Spawner", "Animal"});
        level_.source = doc_.source();
        level_.LevelName = root.text("name");
        level_.dressing = root.choice("dressing", kDressingNames, "dressing", Dressing::City);
        level_.at = root.where();
        level_.tutorial = root.flag("tutorial", false);
        level_.timeOfDay = root.choice("timeOfDay", kTimeOfDayNames, "time of day", TimeOfDay::Day);
        // Counted before any child is read, because a sky diver names the step it joins and that
        // step may come later in the file.
        stepCount_ = int(root.children("Step").size());
        if (stepCount_ == 0) root.fail("the level has no <Step>: it needs at least one");

        // Templates are read ahead of everything that uses them, so a <Templates> element works
        // wherever it stands in the file.
        readOnce(root, "Templates", [&](const Element& e) { readTemplates(e); });
        readOnce(root, "Geometry", [&](const Element& e) { readGeometry(e); });
        std::vector<Element> starts = root.children("PlayerStart");
        if (starts.empty()) root.fail("the level has no <PlayerStart>");
        // The fault is raised on the second element, the one to delete; readOnce does the same.
        if (starts.size() > 1) starts[1].fail("the level has a second <PlayerStart>");
        starts[0].expect({kPlacement});
        level_.PlayerStartingPoint = placement(starts[0]);

        for (const Element& child : root.elementChildren()) {
            std::string_view tag = child.tag();
            // A step's index is the number of steps read before it, so indices start at 0 and
            // follow document order. The tags with no branch here are those already handled above;
            // expect has refused unknown ones.
            if (tag == "Step")
                level_.steps.push_back(readStep(child, int(level_.steps.size())));
            else if (tag == "Helicopter")
                level_.helicopters.push_back(readLevelHelicopter(child));
            else if (tag == "Door")
                level_.doors.push_back(readDoor(child));
            else if (tag == "Spawner")
                level_.spawners.push_back(readSpawner(child));
            else if (tag == "Animal")
                level_.animals.push_back(readAnimal(child));
        }
        // level_ is a member, so it would be copied without the explicit move. The parser is spent
        // afterwards.
        return std::move(level_);
    }

private:
    // Hands the element to `read` if there is exactly one. A missing element is allowed and simply
    // skips the call, which is why a level can do without templates or geometry.
    template <class Read>
    void readOnce(const Element& root, std::string_view tag, Read read) {
        std::vector<Element> found = root.children(tag);
        if (found.size() > 1) found[1].fail("the level has a second <{}>", tag);
        if (!found.empty()) read(found[0]);
    }

    // The position is required and yaw defaults to 0. The file:line:column goes along as a string,
    // so it can still be quoted once the document is gone.
    static Placement placement(const Element& e) { return {e.vec3("position"), e.decimal("yaw", 0), e.where()}; }

    // An actor's name: its own, or the default numbered by how many have taken that default. Names of
    // actors are unique in a level, so that scripts and markers can find each one.
    std::string actorName(const Element& e, std::string_view defaultName) {
        // The first unnamed car is "Car 1", the next "Car 2". A written name doesn't advance the
        // counter, yet it goes into the same set, so writing "Car 1" beside an unnamed first car
        // is a duplicate and refuses the level.
        std::string name = e.has("name")
                               ? e.requiredText("name")
                               : fmt::format("{} {}", defaultName, ++defaultCounts_[std::string(defaultName)]);
        if (!actorNames_.insert(name).second)
            e.fail("a second actor is named \"{}\"; names are unique in a level", name);
        return name;
    }

    // Collects the positions of the children with this tag in document order, which is the order
    // of the route. None at all gives an empty vector; callers that need a route check for that.
    static std::vector<Vec3> points(const Element& parent, std::string_view tag) {
        std::vector<Vec3> out;
        for (const Element& point : parent.children(tag)) {
            point.expect({kPositionOnly});
            out.push_back(point.vec3("position"));
        }
        return out;
    }

    // --- templates ---------------------------------------------------------------------------------

    void readTemplates(const Element& e) {
        e.expect({}, std::array<std::string_view, 1>{"Rifleman"});
        for (const Element& t : e.children("Rifleman")) {
            // A template takes neither a name, a placement nor child points; those belong to the
            // single rifleman.
            t.expect({kRiflemanSettings});
            Enemies kind = t.choice("kind", kKindLabels, "enemy kind");
            if (templates_.count(kind)) t.fail("a second template for {}", kindLabel(kind));
            RiflemanTemplate result;
            result.settings.kind = kind;
            // Poses and their index aren't checked against each other here, because a rifleman may
            // still override either one. riflemanSettings checks the merged result.
            applySettings(t, result.settings);
            result.hasScore = t.has("score");
            result.hasCashReward = t.has("cashReward");
            templates_[kind] = result;
        }
    }

    // Every rifleman setting `e` gives, over what `r` holds already.
    static void applySettings(const Element& e, RiflemanData& r) {
        // Each fallback is the value `r` already has, so the same function fills a template over
        // the defaults and then a rifleman over its template. A Health written in both places ends
        // up as the rifleman's.
        r.behaviour = e.choice("behaviour", kBehaveNames, "behaviour", r.behaviour);
        r.Health = e.positiveDecimal("Health", r.Health);
        r.score = e.whole("score", r.score);
        r.cashReward = e.whole("cashReward", r.cashReward);
        r.fireRate = e.positiveDecimal("fireRate", r.fireRate);
        r.walkSpeed = e.positiveDecimal("walkSpeed", r.walkSpeed);
        r._walkSpeedAnim = e.decimal("_walkSpeedAnim", r._walkSpeedAnim);
        r.runSpeed = e.positiveDecimal("runSpeed", r.runSpeed);
        r._runSpeedAnim = e.decimal("_runSpeedAnim", r._runSpeedAnim);
        r.aimingX = e.decimal("aimingX", r.aimingX);
        r.aimingY = e.decimal("aimingY", r.aimingY);
        // A written list replaces the inherited one as a whole; poses are not merged. An empty
        // attribute therefore clears the template's poses.
        if (e.has("StandingAnim")) r.StandingAnim = e.decimals("StandingAnim");
        r.indexOfStandingAnim = e.whole("indexOfStandingAnim", r.indexOfStandingAnim);
        r.randomStanding = e.flag("randomStanding", r.randomStanding);
        r.PingPong = e.flag("PingPong", r.PingPong);
        r.ragdoll = e.flag("ragdoll", r.ragdoll);
        if (e.has("bulletDamage")) r.bulletDamage = e.positiveDecimal("bulletDamage", 0);
    }

    // --- geometry ----------------------------------------------------------------------------------

    static constexpr std::array<std::string_view, 7> kPieces{"Ground", "Building", "Roof", "Wall",
                                                             "Cover",  "Ramp",     "Water"};

    void readGeometry(const Element& e) {
        // The seven piece tags take slots 0 to 6, "Prop" slot 7 and "Place" slot 8. A tag added to
        // kPieces is then accepted in levels and place files alike.
        std::array<std::string_view, kPieces.size() + 2> children{};
        std::copy(kPieces.begin(), kPieces.end(), children.begin());
        children[kPieces.size()] = "Prop";
        children.back() = "Place";
        e.expect({}, children);
        for (const Element& piece : e.elementChildren()) {
            if (piece.tag() == "Place")
                readPlace(piece);
            else
                readPieceOrProp(piece);
        }
    }

    // Used for a level's own geometry and for that of place files, so both end up in the same two
    // lists. The else branch relies on the caller's expect having let through piece tags and Prop
    // alone.
    void readPieceOrProp(const Element& piece) {
        if (piece.tag() == "Prop")
            level_.props.push_back(readProp(piece));
        else
            level_.geometry.push_back(readPiece(piece));
    }

    // <Place file="../../places/quay.xml"/>: the geometry of a place file, taken as if it were written
    // here. The path is relative to the level file and may not leave the content folder.
    void readPlace(const Element& e) {
        e.expect({std::array<std::string_view, 1>{"file"}});
        const std::string file = e.requiredText("file");
        // The document's source serves as the path of the level file here, so text that takes
        // places must come with a source that is such a path.
        std::optional<std::filesystem::path> path = placeFileOf(doc_.source(), file);
        if (!path) e.fail("<Place> file \"{}\" leaves the content folder; places live in its places/ folder", file);
        // The set holds resolved paths, so two spellings of one file count as the same place.
        // Taking it twice would lay identical geometry on top of itself.
        if (!placesTaken_.insert(path->string()).second) e.fail("<Place> file \"{}\" is taken a second time", file);
        std::ifstream in(*path, std::ios::binary);
        // The regular-file test is separate because on some platforms a directory opens as a
        // stream without an error.
        if (!std::filesystem::is_regular_file(*path) || !in)
            e.fail("<Place> file \"{}\" is not there ({})", file, path->string());
        std::ostringstream text;
        text << in.rdbuf();
        auto placeDoc = eng::ContentDocument::parse(path->string(), std::move(text).str());
        if (!placeDoc) e.fail("<Place> file \"{}\" can't be read (see the error above)", file);
        // Elements from here on point at the place's own document, so their faults name the place
        // file and its lines. placeDoc must stay alive until the loop below is done.
        Element root(placeDoc->root(), *placeDoc);
        if (root.tag() != "Place") root.fail("a place file's root element is <Place>, not <{}>", root.tag());
        // "Place" is left out of this list, so a place can't take another place and the reading
        // can't recurse.
        std::array<std::string_view, kPieces.size() + 1> pieces{};
        std::copy(kPieces.begin(), kPieces.end(), pieces.begin());
        pieces.back() = "Prop";
        root.expect({std::array<std::string_view, 1>{"name"}}, pieces);
        for (const Element& piece : root.elementChildren()) readPieceOrProp(piece);
    }

    static PropData readProp(const Element& e) {
        e.expect({std::array<std::string_view, 4>{"kind", "position", "yaw", "color"}});
        e.require("kind");
        PropData prop;
        prop.kind = e.choice("kind", kPropKindNames, "prop kind");
        prop.placement = placement(e);
        // Without the attribute the field stays as PropData starts it, so "no colour given" isn't
        // turned into white.
        if (e.has("color")) prop.color = e.color("color", Vec4(1));
        return prop;
    }

    GeometryPiece readPiece(const Element& e) {
        GeometryPiece piece;
        // Dereferenced without a check: the callers' expect has limited the tags to kPieces, so
        // kPieceKindNames must hold a name for each of them. Add a new piece to both.
        piece.kind = *valueIn(kPieceKindNames, e.tag());
        switch (piece.kind) {
            case PieceKind::Ground:
            case PieceKind::Water: {
                e.expect({kNamedPlacement, kLook, std::array<std::string_view, 2>{"size", "thickness"}});
                e.require("size");
                std::vector<float> size = e.decimals("size");
                // Only the count is checked here; a width or depth of 0 or less is caught by the
                // common size test further down.
                if (size.size() != 2) e.fail("<{}> size holds \"{}\": it is \"width depth\"", e.tag(), e.text("size"));
                piece.position = e.vec3("position");
                piece.yaw = e.decimal("yaw", 0);
                // The size is stored as x, y, z, with the thickness as y: size="20 30" and no
                // thickness gives 20, 1, 30.
                piece.size = {size[0], e.positiveDecimal("thickness", 1), size[1]};
                break;
            }
            case PieceKind::Ramp: {
                // A ramp is laid out by its two end points, so position and yaw are refused on it.
                e.expect({kLook, std::array<std::string_view, 5>{"name", "from", "to", "width", "thickness"}});
                piece.from = e.vec3("from");
                piece.to = e.vec3("to");
                piece.size = {e.requiredPositive("width"), e.positiveDecimal("thickness", 0.3f), 0};
                // The length follows from the end points: from (0, 0, 0) to (12, 5, 0) it is 13.
                // Equal end points give 0, which the size test below refuses.
                piece.size.z = glm::length(piece.to - piece.from);
                break;
            }
            default: {
                e.expect({kNamedPlacement, kLook, std::array<std::string_view, 1>{"size"}});
                piece.position = e.vec3("position");
                piece.yaw = e.decimal("yaw", 0);
                piece.size = e.vec3("size");
                break;
            }
        }
        // Numbered per tag like the actors' default names, and the count runs on through place
        // files. Piece names are not entered in actorNames_, so two pieces may share one.
        piece.name = e.has("name") ? e.requiredText("name")
                                   : fmt::format("{} {}", e.tag(), ++defaultCounts_[std::string(e.tag())]);
        // Material and colour fall back separately: a ramp that sets only its colour stays
        // "metal".
        PieceLook look = defaultLook(piece.kind);
        piece.material = e.text("material", std::string(look.material));
        piece.color = e.color("color", look.color);
        // Stands after the switch so that it covers all kinds with one test, including sizes that
        // came from vec3 or from a ramp's length.
        if (!(piece.size.x > 0 && piece.size.y > 0 && piece.size.z > 0))
            e.fail("<{}> \"{}\" needs a size above 0 in every direction", e.tag(), piece.name);
        if (piece.kind == PieceKind::Ramp) checkSlope(e, piece);
        return piece;
    }

    static void checkSlope(const Element& e, const GeometryPiece& ramp) {
        Vec3 run = ramp.to - ramp.from;
        // Uses the height without its sign, so a ramp may be written from either end. From (0, 0,
        // 0) to (12, 5, 0) is atan2(5, 12), about 23 degrees, and passes; a rise of 5 over 6 is
        // about 40 degrees and fails. A vertical ramp has no horizontal run and gives 90.
        float slope = glm::degrees(std::atan2(std::abs(run.y), std::hypot(run.x, run.z)));
        if (slope > kSteepestRampDegrees)
            e.fail("the ramp \"{}\" climbs at {:.0f} degrees; nobody walks up more than {:.0f}", ramp.name, slope,
                   kSteepestRampDegrees);
    }

    // --- steps and their enemies ---------------------------------------------------------------------

    StepData readStep(const Element& e, int index) {
        e.expect({}, std::array<std::string_view, 5>{"FiringPosition", "Rifleman", "Car", "Walker", "Helicopter"});
        StepData step;
        std::vector<Element> positions = e.children("FiringPosition");
        // The index in these messages starts at 0, as it does in a sky diver's step attribute.
        if (positions.empty()) e.fail("step {} has no <FiringPosition> for the player", index);
        if (positions.size() > 1) positions[1].fail("step {} has a second <FiringPosition>", index);
        positions[0].expect({kNamedPlacement});
        // Named after the step's index, so this name neither uses the default counters nor has to
        // be unique among the actors.
        step.positionName =
            positions[0].has("name") ? positions[0].requiredText("name") : fmt::format("PlayerPosition {}", index);
        step.firingPosition = placement(positions[0]);
        for (const Element& child : e.elementChildren()) {
            std::string_view tag = child.tag();
            if (tag == "Rifleman")
                step.riflemen.push_back(readRifleman(child));
            else if (tag == "Car")
                step.cars.push_back(readCar(child));
            else if (tag == "Walker")
                step.walkers.push_back(readWalker(child));
            else if (tag == "Helicopter")
                step.helicopters.push_back(readStepHelicopter(child));
        }
        // Tested after all the children are in, since the count depends on them. A step without
        // enemies would stop the level from going on.
        if (step.enemyCount() == 0) e.fail("step {} has no enemies: it could never be cleared", index);
        return step;
    }

    RiflemanData readRifleman(const Element& e) {
        // Allows what a template allows plus a name, a placement and the two kinds of points.
        e.expect({kNamedPlacement, kRiflemanSettings}, kRiflemanChildren);
        RiflemanData r = riflemanSettings(e);
        r.placement = placement(e);
        return r;
    }

    // The settings of a rifleman or a sky diver: its kind's template, then its own attributes. Without a
    // name of its own it is named after `defaultName`, or after its kind.
    RiflemanData riflemanSettings(const Element& e, std::string_view defaultName = {}) {
        Enemies kind = e.choice("kind", kKindLabels, "enemy kind");
        auto found = templates_.find(kind);
        // A kind without a template starts from an empty one, whose flags are false; the rifleman
        // then has to bring its own score and cashReward.
        RiflemanTemplate base = found != templates_.end() ? found->second : RiflemanTemplate{};
        RiflemanData r = base.settings;
        r.kind = kind;
        applySettings(e, r);
        // Named before the checks below, because their messages quote the name.
        r.name = actorName(e, defaultName.empty() ? nameOf(kind) : defaultName);
        if (!base.hasScore && !e.has("score"))
            e.fail("{} \"{}\" has no score: give it one or a template for {}", kindLabel(kind), r.name,
                   kindLabel(kind));
        if (!base.hasCashReward && !e.has("cashReward"))
            e.fail("{} \"{}\" has no cashReward: give it one or a template for {}", kindLabel(kind), r.name,
                   kindLabel(kind));
        // Checked on the merged settings, so the poses may come from the template and the
        // behaviour from the rifleman, or the other way round.
        if (r.behaviour == Behave::STANDING && r.StandingAnim.empty())
            e.fail("\"{}\" stands but has no StandingAnim poses to stand in", r.name);
        // With three poses the index may be 0 to 2. Without poses the index isn't tested, since
        // there is nothing to select.
        if (!r.StandingAnim.empty() &&
            (r.indexOfStandingAnim < 0 || r.indexOfStandingAnim >= int(r.StandingAnim.size())))
            e.fail("\"{}\" has indexOfStandingAnim {}, outside its {} StandingAnim poses", r.name,
                   r.indexOfStandingAnim, r.StandingAnim.size());
        r.AlertPoints = points(e, "AlertPoint");
        r.WalkingPoints = points(e, "WalkingPoint");
        return r;
    }

    CarData readCar(const Element& e) {
        e.expect(
            {kNamedPlacement, std::array<std::string_view, 4>{"speed", "currentHealth", "destoryForce", "moveOnPath"}},
            kWaypointOnly);
        CarData car;
        car.name = actorName(e, "Car");
        car.placement = placement(e);
        car.speed = e.requiredPositive("speed");
        // The fallback is the value CarData starts with, so that default lives in one place; the
        // same pattern is used for the other optional settings.
        car.currentHealth = e.positiveDecimal("currentHealth", car.currentHealth);
        car.destoryForce = e.requiredDecimal("destoryForce");
        car.moveOnPath = e.flag("moveOnPath", car.moveOnPath);
        car.path = points(e, "Waypoint");
        // Needs both the flag and the route, so it comes after they are read. A car that doesn't
        // move may do without waypoints.
        if (car.moveOnPath && car.path.empty()) e.fail("the car \"{}\" drives but has no <Waypoint>", car.name);
        return car;
    }

    WalkerData readWalker(const Element& e) {
        e.expect({kNamedPlacement, std::array<std::string_view, 3>{"enemyType", "speed", "Health"}}, kWaypointOnly);
        WalkerData walker;
        walker.name = actorName(e, "Walker");
        walker.placement = placement(e);
        walker.enemyType = e.choice("enemyType", kEnemyTypeNames, "walker type", walker.enemyType);
        walker.Health = e.positiveDecimal("Health", walker.Health);
        walker.path = points(e, "Waypoint");
        // A Simple walker patrols, so it must have a speed and a route. The other types may leave
        // out both and then get a speed of 1 and an empty path.
        if (walker.enemyType == EnemyType::Simple) {
            walker.speed = e.requiredPositive("speed");
            if (walker.path.empty()) e.fail("the walker \"{}\" patrols but has no <Waypoint>", walker.name);
        } else {
            walker.speed = e.positiveDecimal("speed", 1);
        }
        return walker;
    }

    // --- helicopters ---------------------------------------------------------------------------------

    HelicopterData readStepHelicopter(const Element& e) {
        HelicopterData heli = readHelicopter(e);
        // Together with the opposite test in readLevelHelicopter this ties EnemiesType to steps: a
        // helicopter of that type stands in a <Step>, and one of another type directly under
        // <Level>.
        if (heli.heliDestroyType != HeliDestroyType::EnemiesType)
            e.fail("the helicopter \"{}\" in a step counts as one of its enemies, so it is EnemiesType, not {}",
                   heli.name, nameOf(heli.heliDestroyType));
        return heli;
    }

    HelicopterData readLevelHelicopter(const Element& e) {
        HelicopterData heli = readHelicopter(e);
        if (heli.heliDestroyType == HeliDestroyType::EnemiesType)
            e.fail("the EnemiesType helicopter \"{}\" counts as an enemy: put it in the <Step> it belongs to",
                   heli.name);
        return heli;
    }

    HelicopterData readHelicopter(const Element& e) {
        // The list is the union for all tasks; which of these attributes are required depends on
        // the task and the destroy type, and is settled below.
        e.expect({kNamedPlacement,
                  std::array<std::string_view, 9>{"speed", "loop", "heliTask", "heliDestroyType", "delayTime",
                                                  "startMove", "power", "range", "cityTarget"}},
                 std::array<std::string_view, 2>{"Waypoint", "SkyDiver"});
        HelicopterData heli;
        heli.name = actorName(e, "Helicopter");
        heli.placement = placement(e);
        heli.speed = e.requiredPositive("speed");
        heli.loop = e.choice("loop", kFlightLoopNames, "flight loop", heli.loop);
        heli.heliTask = e.choice("heliTask", kHeliTaskNames, "helicopter task");
        heli.heliDestroyType = e.choice("heliDestroyType", kHeliDestroyTypeNames, "destroy type");
        heli.startMove = e.flag("startMove", heli.startMove);
        heli.cityTarget = e.optionalVec3("cityTarget");
        heli.path = points(e, "Waypoint");
        if (heli.path.empty()) e.fail("the helicopter \"{}\" has no <Waypoint> to fly to", heli.name);
        // Every destroy type except None must state its power. For None the attribute isn't read
        // and the field keeps its starting value.
        if (heli.heliDestroyType != HeliDestroyType::None) heli.power = e.requiredPositive("power");
        // A Fire helicopter can't work with a range or delay of 0, so both are required and above
        // 0. For other tasks they are optional and default to 0.
        if (heli.heliTask == HeliTask::Fire) {
            heli.range = e.requiredPositive("range");
            heli.delayTime = e.requiredPositive("delayTime");
        } else {
            heli.range = e.decimal("range", 0);
            heli.delayTime = e.decimal("delayTime", 0);
        }
        std::vector<Element> divers = e.children("SkyDiver");
        if (!divers.empty() && heli.heliTask != HeliTask::SkyDivers)
            divers[0].fail("only a SkyDivers helicopter drops sky divers; \"{}\" is {}", heli.name,
                           nameOf(heli.heliTask));
        // Divers are read last because readSkyDiver checks their waypoint numbers against
        // heli.path, which must be complete by then.
        for (const Element& diver : divers) heli.skyDivers.push_back(readSkyDiver(diver, heli));
        return heli;
    }

    SkyDiverData readSkyDiver(const Element& e, const HelicopterData& heli) {
        // A diver has no position or yaw attribute; AlertPos takes the place of the position.
        e.expect({kRiflemanSettings, std::array<std::string_view, 4>{"name", "step", "AlertPos", "noDropPoints"}},
                 kRiflemanChildren);
        SkyDiverData diver;
        // With no name of its own the first diver becomes "Commando Sky Diver 1". The settings
        // come from the template of its kind, as for a rifleman on the ground.
        diver.rifleman = riflemanSettings(e, "Commando Sky Diver");
        diver.name = diver.rifleman.name;
        diver.AlertPos = e.vec3("AlertPos");
        diver.rifleman.placement = {diver.AlertPos, 0, e.where()};
        // The diver writes its landing point into entry 0 of its alert points when it starts.
        diver.rifleman.AlertPoints.insert(diver.rifleman.AlertPoints.begin(), diver.AlertPos);
        e.require("step");
        diver.stepIndex = e.whole("step", 0);
        // stepCount_ covers the whole level, so a diver may join a later step. With 4 steps the
        // valid numbers are 0 to 3.
        if (diver.stepIndex < 0 || diver.stepIndex >= stepCount_)
            e.fail("the sky diver \"{}\" joins step {}, but the steps are 0 to {}", diver.name, diver.stepIndex,
                   stepCount_ - 1);
        // Optional: a missing attribute gives an empty list and the loop below does nothing.
        // Entries are indices into the helicopter's waypoints, starting at 0.
        diver.noDropPoints = e.wholes("noDropPoints");
        for (int index : diver.noDropPoints)
            if (index < 0 || index >= int(heli.path.size()))
                e.fail("noDropPoints of \"{}\" names waypoint {}, but the waypoints are 0 to {}", diver.name, index,
                       heli.path.size() - 1);
        return diver;
    }

    // --- level-wide actors ---------------------------------------------------------------------------

    DoorData readDoor(const Element& e) {
        e.expect({kNamedPlacement, std::array<std::string_view, 4>{"width", "height", "triggerDepth", "tags"}},
                 std::array<std::string_view, 1>{"Leaf"});
        DoorData door;
        door.name = actorName(e, "Door");
        door.placement = placement(e);
        door.width = e.requiredPositive("width");
        door.height = e.requiredPositive("height");
        // The attribute is already known to be above 0; this adds the limit for agents, so a
        // height of 2 fails and 2.2 passes.
        if (door.height < kLowestDoorway)
            e.fail("the doorway of \"{}\" is {} m high; nobody passes under less than {}", door.name, door.height,
                   kLowestDoorway);
        door.triggerDepth = e.positiveDecimal("triggerDepth", door.triggerDepth);
        // A missing attribute leaves the tags as DoorData starts them, while a blank one gives no
        // words and so an empty list. Either way a door must end up with at least one tag.
        if (e.has("tags")) door.tags = e.words("tags");
        if (door.tags.empty()) e.fail("the door \"{}\" has no tags: nothing could open it", door.name);
        for (const Element& leaf : e.children("Leaf")) {
            leaf.expect({std::array<std::string_view, 5>{"Name", "hinge", "rotation", "rotationValue", "speed"}});
            DoorLeafData data;
            data.hinge = leaf.choice("hinge", kHingeNames, "hinge");
            // The default is built from the door's name and the hinge, such as "Door 1 left leaf",
            // so the hinge has to be read first.
            data.Name = leaf.text(
                "Name",
                fmt::format("{} {}", door.name, data.hinge == DoorLeafData::Hinge::Left ? "left leaf" : "right leaf"));
            data.rotation = leaf.choice("rotation", kRotationNames, "axis", data.rotation);
            data.rotationValue = leaf.decimal("rotationValue", data.rotationValue);
            data.speed = leaf.positiveDecimal("speed", data.speed);
            // Compared with the leaves accepted so far, so the second leaf on a hinge is the one
            // reported.
            for (const DoorLeafData& other : door.leaves)
                if (other.hinge == data.hinge) leaf.fail("the door \"{}\" has two leaves on one hinge", door.name);
            door.leaves.push_back(data);
        }
        if (door.leaves.empty()) e.fail("the door \"{}\" has no <Leaf>", door.name);
        return door;
    }

    SpawnerData readSpawner(const Element& e) {
        e.expect(
            {std::array<std::string_view, 6>{"name", "position", "ObjectSpawn", "TimeSpawn", "ObjectCount", "Radiun"}});
        SpawnerData spawner;
        spawner.name = actorName(e, "Spawner");
        spawner.position = e.vec3("position");
        spawner.ObjectSpawn = e.requiredText("ObjectSpawn");
        spawner.TimeSpawn = e.positiveDecimal("TimeSpawn", spawner.TimeSpawn);
        // The pair of require and a reader with fallback 0 makes the attribute mandatory; the 0 is
        // never used. A written count of 0 is allowed, a negative one is not.
        e.require("ObjectCount");
        spawner.ObjectCount = e.decimal("ObjectCount", 0);
        if (spawner.ObjectCount < 0) e.fail("the spawner \"{}\" has a negative ObjectCount", spawner.name);
        e.require("Radiun");
        spawner.Radiun = e.whole("Radiun", 0);
        // Spawn offsets are drawn from -Radiun to Radiun - 1.
        if (spawner.Radiun < 1) e.fail("the spawner \"{}\" needs a Radiun of at least 1", spawner.name);
        return spawner;
    }

    AnimalData readAnimal(const Element& e) {
        e.expect({kNamedPlacement, std::array<std::string_view, 2>{"TypeOfAnimal", "walkRadius"}});
        AnimalData animal;
        animal.TypeOfAnimal = e.choice("TypeOfAnimal", kAnimalNames, "animal");
        // The type is read before the name, because an unnamed animal is named after its type and
        // numbered within it.
        animal.name = actorName(e, nameOf(animal.TypeOfAnimal));
        animal.placement = placement(e);
        animal.walkRadius = e.positiveDecimal("walkRadius", animal.walkRadius);
        return animal;
    }

    // Borrowed from the caller, who must keep the document alive until parse has returned.
    const eng::ContentDocument& doc_;
    LevelData level_;
    int stepCount_ = 0;
    // Filled by readTemplates before any step is read; looking up a kind later never adds an
    // entry.
    std::map<Enemies, RiflemanTemplate> templates_;
    // How many times each default name has been given out, by base name. Actors and geometry
    // pieces share the map.
    std::map<std::string, int> defaultCounts_;
    std::set<std::string> actorNames_;
    std::set<std::string> placesTaken_;
};

// The one place where a LevelFault is caught. Other exceptions, such as running out of memory,
// pass through to the caller.
std::optional<LevelData> parseDocument(const eng::ContentDocument& doc) {
    try {
        return LevelParser(doc).parse();
    } catch (const LevelFault& fault) {
        eng::logError("{}", fault.message);
        return std::nullopt;
    }
}

}  // namespace

std::optional<LevelData> readLevel(eng::Application& app, std::string_view levelName) {
    auto doc = eng::openRecords(app, levelResourcePath(levelName));
    if (!doc) return std::nullopt;  // reported
    // The document is still alive here while the parser works on it; the level that comes back
    // holds its own strings.
    return parseDocument(*doc);
}

std::optional<LevelData> readLevelFile(const std::filesystem::path& file) {
    std::error_code error;
    // Binary mode passes the bytes on without translating line ends.
    std::ifstream in(file, std::ios::binary);
    if (!std::filesystem::is_regular_file(file, error) || !in) {
        eng::logError("{}: there is no level file here", file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Goes through readLevelText so that files and plain text follow one path. The file's path
    // becomes the source, which messages quote and place files are resolved against.
    return readLevelText(file.string(), std::move(text).str());
}

// Takes both strings by value and moves them on, so a caller that passes temporaries pays for no
// copy of the level text.
std::optional<LevelData> readLevelText(std::string source, std::string text) {
    auto doc = eng::openRecordsFromText(std::move(source), std::move(text));
    if (!doc) return std::nullopt;  // reported
    return parseDocument(*doc);
}

}  // namespace game
