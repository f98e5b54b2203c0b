#pragma once
// The content catalogue: the seasons with their series and missions ("CustomData/GameData") and the
// gun store's guns by type ("CustomData/GunStore"), read once per run by the one GameDataReader that
// survives every scene change. The mission-selection screen and the gun store find it with a
// scene-wide search and read AllSeason and AllGuns.
//
// Reading faults follow the shared content rule (docs/content.md): a document that is not well-formed,
// or has anything after its root element, is reported and leaves its list as it was. A number that does
// not parse is reported once (file:line:column) and stops that document's reading: the records read
// before it stay, so the missions before a broken one can still be played; the broken record and
// everything after it are left out. The two documents are read independently, so a broken mission list
// does not empty the gun store. Schemas: docs/content-documents.md.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.hpp"

namespace game {

inline constexpr std::string_view kGameDataDocument = "CustomData/GameData";
inline constexpr std::string_view kGunStoreDocument = "CustomData/GunStore";

// Run-scoped flag: a catalogue has already claimed the role for this run.
struct CatalogueRunState {
    bool isLoaded = false;
};

class GameDataReader : public eng::Component {
public:
    // One mission of a series.
    struct Levels {
        int levelNo = 0;  // "number", 1-based; 0 when absent, so never chosen by number
        std::string Objective;
        int GoldReward = 0;
        int CashReward = 0;
        std::string Gun;  // recommended gun, a gun name of the store
        int Xp = 0;
        int Chiefs = 0;
        int Commandors = 0;
        int Rangers = 0;
        int Soldiers = 0;
        float LevelTime = 0;     // seconds
        std::string MainTarget;  // "Chiefs", "Commandors", "Rangers" or "Soldiers"
        std::string GunType;     // slot the mission needs: "Sniper" or "Rifle"
    };

    struct Series {
        std::string Name;
        std::vector<Levels> listOfLevels;

        // The mission at position `id`; null (and an error logged) outside the list.
        const Levels* getLevelsWithId(int id) const;
        // The first mission with that number, or null.
        const Levels* findLevel(int levelNo) const;
    };

    struct Seasons {
        std::string Name;
        std::vector<Series> listOfSeries;

        // The series at position `id`; null (and an error logged) outside the list.
        const Series* getSeriesWithID(int id) const;
        // The first series with that name, or null.
        const Series* findSeries(std::string_view name) const;
    };

    struct MyGuns {
        std::string Name;
        int Price = 0;
        std::string PriceType;  // "cash" or "gold"
        int Clip = 0;           // the four ratings, 0 to 100
        int Accuracy = 0;
        int Damage = 0;
        int Range = 0;
    };

    // One gun type ("Sniper", "Rifle") and its guns in store order.
    struct GunStore {
        std::string Name;
        std::vector<MyGuns> listOfGuns;

        // The first gun with that name, or null.
        const MyGuns* findGun(std::string_view name) const;
    };

    std::vector<Seasons> AllSeason;  // document order
    std::vector<GunStore> AllGuns;   // document order
    std::optional<std::string> GameData;      // text of "CustomData/GameData", none when missing
    std::optional<std::string> GunStoreData;  // text of "CustomData/GunStore", none when missing

    // The class-wide flag of this run.
    static bool& isLoaded(eng::Application& app);

    // Parse `file` (a document's text) and replace AllSeason / AllGuns with what it holds. `source` names
    // the document in error messages.
    void ReadingSeason(const std::string& file, std::string source = std::string(kGameDataDocument));
    void ReadingGunStore(const std::string& file, std::string source = std::string(kGunStoreDocument));

    // Look-ups by name and number, as the menus find things: the first match, or null.
    const Seasons* findSeason(std::string_view name) const;
    const Levels* findLevel(std::string_view season, std::string_view series, int levelNo) const;
    const GunStore* findGunType(std::string_view type) const;
    const MyGuns* findGun(std::string_view type, std::string_view name) const;

    // The first catalogue of the run keeps the role and survives scene changes; a later one reads the
    // documents too and then removes its own object at the end of the frame.
    void Awake() override;
};

}  // namespace game
