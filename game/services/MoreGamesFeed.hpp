#pragma once
// The more-games feed document (fetched over HTTP, so it may be anything): the readers of its two
// screens, apart from the components so the fuzz targets can drive them. A document that is not XML
// is refused with a reason; lists longer than kMaxFeedTitles are cut there (logged by the caller).
//
//   MoreGames/FeaturedGame_Android        PlayStoreLink, IconLink (the last one counts)
//   MoreGames/Android/Game                PlayStoreLink, IconLink (the icon row)
//   MoreGames/Android/MirrowenStudios/AllGames/Game   Title, GameScreenshot, GameIcon, PlayStoreLink
//   MoreGames/Android/TaviskGames/AllGames/Game       (the same)
//   MoreGames/iOS/VeltranoiOS/AllGames/Game           (the same)

#include <optional>
#include <string>
#include <vector>

namespace game {

inline constexpr size_t kMaxFeedTitles = 50;
inline constexpr size_t kMaxFeedBytes = 1u << 20;

struct FeedLink {
    std::string PlayStoreLink;
    std::string IconLink;
};

struct IconRowFeed {
    std::vector<FeedLink> featured;  // every FeaturedGame_Android, in order
    std::vector<FeedLink> games;     // MoreGames/Android/Game, in order
    bool cut = false;                // more than kMaxFeedTitles games
};

enum class Store { Mirrowen = 0, TaviskGames = 1, VeltranoiOS = 2 };

struct StoreTitle {
    std::string Title, GameScreenshot, GameIcon, PlayStoreLink;
};

struct StoreListFeed {
    std::vector<StoreTitle> titles;
    bool notFound = false;  // a title lacked one of its four elements: the list ends before it
    bool cut = false;       // more than kMaxFeedTitles titles
};

std::optional<IconRowFeed> readIconRowFeed(const std::string& text, std::string& error);
std::optional<StoreListFeed> readStoreListFeed(const std::string& text, Store store, std::string& error);
const char* storeListPath(Store store);

}  // namespace game
