/*
 * Turns two XML documents into lists of seasons, series, missions and guns, and finds entries in
 * them. On waking, the component settles whether it is the run's lasting catalogue, loads both
 * texts and parses each one present. Parsing walks the nested elements and fills each record from
 * tables that tie child names to fields, so a new field needs a member and a table row rather than
 * new parsing code. The first bad number ends that document's reading. Look-ups scan in document
 * order and return pointers into the lists, which a later successful reading of the same document
 * invalidates.
 */
#include "game/state/GameDataReader.hpp"

#include <span>
#include <utility>

#include "engine/content/ContentDocument.hpp"
#include "engine/content/ContentNumbers.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"

namespace game {

namespace {

using Levels = GameDataReader::Levels;
using MyGuns = GameDataReader::MyGuns;

// Which child element fills which field of a record, and the range its value must lie in
// (docs/content-documents.md): numbers beyond it would overflow what the menus compute from them.
template <class Record, class Value>
struct NumberField {
    std::string_view name;
    // A pointer to member lets one table row name the field to fill in whichever record is being
    // read.
    Value Record::*member;
    Value lowest;
    Value highest;
};

// The spans only view the tables below and own nothing, so those tables must live as long as the
// schema; static storage gives them that.
template <class Record>
struct Schema {
    std::span<const NumberField<Record, int>> wholeNumbers;
    std::span<const NumberField<Record, float>> decimals;
    std::span<const std::pair<std::string_view, std::string Record::*>> texts;
};

constexpr int kMostReward = 1'000'000;
constexpr int kMostEnemies = 1'000;
const NumberField<Levels, int> kLevelWholeNumbers[] = {
    {"number", &Levels::levelNo, 0, 10'000},
    {"reward_cash", &Levels::CashReward, 0, kMostReward},
    {"reward_gold", &Levels::GoldReward, 0, kMostReward},
    {"xp", &Levels::Xp, 0, kMostReward},
    {"chief", &Levels::Chiefs, 0, kMostEnemies},
    {"commandor", &Levels::Commandors, 0, kMostEnemies},
    {"ranger", &Levels::Rangers, 0, kMostEnemies},
    {"soldier", &Levels::Soldiers, 0, kMostEnemies},
};
const NumberField<Levels, float> kLevelDecimals[] = {{"time", &Levels::LevelTime, 0, 86'400}};
const std::pair<std::string_view, std::string Levels::*> kLevelTexts[] = {
    {"objective", &Levels::Objective}, {"gun", &Levels::Gun},
    {"gun_type", &Levels::GunType},    {"target", &Levels::MainTarget},
};
const Schema<Levels> kLevelSchema{kLevelWholeNumbers, kLevelDecimals, kLevelTexts};

const NumberField<MyGuns, int> kGunWholeNumbers[] = {
    {"price_value", &MyGuns::Price, 0, 10'000'000}, {"clip", &MyGuns::Clip, 0, 100},
    {"accuracy", &MyGuns::Accuracy, 0, 100},        {"damage", &MyGuns::Damage, 0, 100},
    {"range", &MyGuns::Range, 0, 100},
};
const std::pair<std::string_view, std::string MyGuns::*> kGunTexts[] = {
    {"name", &MyGuns::Name},
    {"price_type", &MyGuns::PriceType},
};
// Guns have no decimal fields, so that span is empty and its search matches nothing.
const Schema<MyGuns> kGunSchema{kGunWholeNumbers, {}, kGunTexts};

// Element children only: a comment or stray text inside a container is not a record.
std::vector<pugi::xml_node> elementsOf(const pugi::xml_node& container) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child : container.children())
        if (child.type() == pugi::node_element) out.push_back(child);
    return out;
}

// Looks for the child's name in one table. `matched` tells the caller whether a row was found,
// since true is returned both for a stored number and for a name the table does not list; false
// means the number was bad and has been logged.
template <class Record, class Value, class Parse>
bool readNumber(const pugi::xml_node& child, Record& record, std::span<const NumberField<Record, Value>> fields,
                Parse parse, const eng::ContentDocument& doc, bool& matched) {
    for (const auto& field : fields) {
        if (field.name != child.name()) continue;
        matched = true;
        auto value = parse(child, record.*field.member);
        if (!value) return false;  // reported by the parse
        // Written as a negated in-range test so that NaN, for which both comparisons are false, is
        // rejected too. The bounds themselves are allowed: an accuracy of 100 passes, 101 does
        // not.
        if (!(*value >= field.lowest && *value <= field.highest)) {
            eng::logError("{}: <{}> holds {}, outside {} to {}", doc.locate(child), child.name(), *value, field.lowest,
                          field.highest);
            return false;
        }
        record.*field.member = *value;
        return true;
    }
    return true;
}

// Fills `record` from the recognised children of `element`, in document order, so that a repeated
// element overwrites the earlier value. Other children are ignored. False after a number that does not
// parse (already reported).
template <class Record>
bool readRecord(const pugi::xml_node& element, const eng::ContentDocument& doc, const Schema<Record>& schema,
                Record& record) {
    auto wholeNumber = [&](const pugi::xml_node& e, int current) { return eng::parseContentInt(e, doc, current); };
    auto decimal = [&](const pugi::xml_node& e, float current) { return eng::parseContentDecimal(e, doc, current); };
    for (pugi::xml_node child : elementsOf(element)) {
        bool matched = false;
        if (!readNumber(child, record, schema.wholeNumbers, wholeNumber, doc, matched)) return false;
        // Each later table is tried only while no earlier one has matched, so a name listed in two
        // tables would fill only the first.
        if (!matched && !readNumber(child, record, schema.decimals, decimal, doc, matched)) return false;
        if (matched) continue;
        for (const auto& [name, member] : schema.texts)
            if (name == child.name()) record.*member = eng::innerText(child);  // as it stands, untrimmed
    }
    return true;
}

// Where the document's errors point: its file when the run has a content directory.
std::string sourceOf(eng::Application& app, std::string_view resourcePath) {
    // Without a resource service or a file, the resource path itself is used, so messages still
    // name the document.
    eng::Resources* resources = eng::Resources::of(app);
    if (!resources) return std::string(resourcePath);
    auto file = resources->fileOf(resourcePath);
    return file ? file->string() : std::string(resourcePath);
}

// The catalogue goes without a missing document; the warning tells whoever packaged the game.
std::optional<std::string> loadDocument(eng::Application& app, std::string_view resourcePath) {
    eng::Resources* resources = eng::Resources::of(app);
    std::optional<std::string> text = resources ? resources->loadText(resourcePath) : std::nullopt;
    if (!text) eng::logWarning("Content document {} is missing; the catalogue goes without it", resourcePath);
    return text;
}

template <class T>
const T* atPosition(const std::vector<T>& list, int id, std::string_view what, std::string_view owner) {
    // The sign is tested before the cast, as -1 would otherwise turn into a huge unsigned
    // position.
    if (id >= 0 && std::size_t(id) < list.size()) return &list[std::size_t(id)];
    eng::logError("{} has no {} at position {} (it has {})", owner, what, id, list.size());
    return nullptr;
}

template <class T>
const T* firstNamed(const std::vector<T>& list, std::string_view name) {
    // Exact, case-sensitive comparison; with duplicate names the earliest entry wins.
    for (const T& entry : list)
        if (entry.Name == name) return &entry;
    return nullptr;
}

}  // namespace

// --- records -------------------------------------------------------------------------------------------

const GameDataReader::Levels* GameDataReader::Series::getLevelsWithId(int id) const {
    return atPosition(listOfLevels, id, "mission", "Series " + Name);
}

const GameDataReader::Levels* GameDataReader::Series::findLevel(int levelNo) const {
    // Compares the mission's own number, which need not follow its position in the list.
    for (const Levels& level : listOfLevels)
        if (level.levelNo == levelNo) return &level;
    return nullptr;
}

const GameDataReader::Series* GameDataReader::Seasons::getSeriesWithID(int id) const {
    return atPosition(listOfSeries, id, "series", "Season " + Name);
}

const GameDataReader::Series* GameDataReader::Seasons::findSeries(std::string_view name) const {
    return firstNamed(listOfSeries, name);
}

const GameDataReader::MyGuns* GameDataReader::GunStore::findGun(std::string_view name) const {
    return firstNamed(listOfGuns, name);
}

// --- the catalogue -------------------------------------------------------------------------------------

bool& GameDataReader::isLoaded(eng::Application& app) { return app.runState<CatalogueRunState>().isLoaded; }

void GameDataReader::Awake() {
    // A reference into the run's state, so setting it below is seen by later instances in the same
    // run.
    bool& loaded = isLoaded(app());
    if (loaded) {
        // Destruction is put off to the end of the frame, so the rest of this method still runs on
        // the object.
        app().destroy(gameObject());
    } else {
        loaded = true;
        app().dontDestroyOnLoad(gameObject());
    }
    GameData = loadDocument(app(), kGameDataDocument);
    GunStoreData = loadDocument(app(), kGunStoreDocument);
    if (GameData) ReadingSeason(*GameData, sourceOf(app(), kGameDataDocument));
    if (GunStoreData) ReadingGunStore(*GunStoreData, sourceOf(app(), kGunStoreDocument));
}

void GameDataReader::ReadingSeason(const std::string& file, std::string source) {
    auto doc = eng::openRecordsFromText(std::move(source), file);
    if (!doc) return;  // reported; the list stays as it was
    AllSeason.clear();
    for (pugi::xml_node seasonElement : elementsOf(doc->records())) {
        // The season joins the list before its contents are read, so a stop further down keeps it
        // with what was filled so far. The reference stays valid because nothing else is appended
        // to AllSeason until the next round.
        Seasons& season = AllSeason.emplace_back();
        season.Name = seasonElement.name();
        eng::logMessage(season.Name);
        // A season's and a series' earlier children are notes; the last one holds the entries.
        for (pugi::xml_node seriesElement : elementsOf(seasonElement.last_child())) {
            Series& series = season.listOfSeries.emplace_back();
            series.Name = seriesElement.name();
            for (pugi::xml_node levelElement : elementsOf(seriesElement.last_child())) {
                Levels level;
                // The record is local and stored only once whole. If the third mission of a series
                // has a bad number, the first two stay, and the rest of this series and all later
                // series and seasons are skipped.
                if (!readRecord(levelElement, *doc, kLevelSchema, level)) return;
                series.listOfLevels.push_back(std::move(level));
            }
        }
    }
}

void GameDataReader::ReadingGunStore(const std::string& file, std::string source) {
    auto doc = eng::openRecordsFromText(std::move(source), file);
    if (!doc) return;  // reported; the list stays as it was
    AllGuns.clear();
    for (pugi::xml_node typeElement : elementsOf(doc->records())) {
        GunStore& type = AllGuns.emplace_back();
        type.Name = typeElement.name();
        // The guns sit directly in their type element: there is no inner container here.
        for (pugi::xml_node gunElement : elementsOf(typeElement)) {
            // A fresh record for each gun, so a child element left out gives the default, such as
            // a price of 0, and not the previous gun's value.
            MyGuns gun;
            if (!readRecord(gunElement, *doc, kGunSchema, gun)) return;
            type.listOfGuns.push_back(std::move(gun));
        }
    }
}

// --- look-ups ------------------------------------------------------------------------------------------

const GameDataReader::Seasons* GameDataReader::findSeason(std::string_view name) const {
    return firstNamed(AllSeason, name);
}

const GameDataReader::Levels* GameDataReader::findLevel(std::string_view season, std::string_view series,
                                                        int levelNo) const {
    const Seasons* s = findSeason(season);
    // A missing season or series ends the search with null, without logging, unlike the look-ups
    // by position.
    const Series* r = s ? s->findSeries(series) : nullptr;
    return r ? r->findLevel(levelNo) : nullptr;
}

const GameDataReader::GunStore* GameDataReader::findGunType(std::string_view type) const {
    return firstNamed(AllGuns, type);
}

const GameDataReader::MyGuns* GameDataReader::findGun(std::string_view type, std::string_view name) const {
    const GunStore* t = findGunType(type);
    return t ? t->findGun(name) : nullptr;
}

}  // namespace game
