/*
 * Turns the text of a feed into plain structs. Both readers go through parse, which checks size
 * and syntax, then pick titles by a fixed path and copy their strings, so nothing returned refers
 * to the XML document. Only a failed parse gives nullopt and sets `error`; well-formed XML without
 * the expected elements gives empty lists.
 */
#include "game/services/MoreGamesFeed.hpp"

#include <pugixml.hpp>

namespace game {

namespace {

bool parse(pugi::xml_document& doc, const std::string& text, std::string& error) {
    // Checked before parsing, so an oversized text never reaches the parser; exactly kMaxFeedBytes
    // is still accepted.
    if (text.size() > kMaxFeedBytes) {
        error = "the feed is larger than " + std::to_string(kMaxFeedBytes) + " bytes";
        return false;
    }
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        error = std::string("the feed is not XML (") + result.description() + " at byte " +
                std::to_string(result.offset) + ")";
        return false;
    }
    return true;
}

FeedLink linkOf(pugi::xml_node title) {
    // A missing child reads as an empty string in pugixml, so a title without a link is kept with
    // that field empty.
    return {title.child("PlayStoreLink").text().get(), title.child("IconLink").text().get()};
}

}  // namespace

const char* storeListPath(Store store) {
    switch (store) {
        case Store::Mirrowen: return "MoreGames/Android/MirrowenStudios/AllGames/Game";
        case Store::TaviskGames: return "MoreGames/Android/TaviskGames/AllGames/Game";
        case Store::VeltranoiOS: return "MoreGames/iOS/VeltranoiOS/AllGames/Game";
    }
    return "";
}

std::optional<IconRowFeed> readIconRowFeed(const std::string& text, std::string& error) {
    pugi::xml_document doc;
    if (!parse(doc, text, error)) return std::nullopt;
    IconRowFeed out;
    for (pugi::xpath_node n : doc.select_nodes("MoreGames/FeaturedGame_Android")) {
        // Drops the oldest to make room: of 51 featured titles, numbers 2 to 51 remain.
        if (out.featured.size() == kMaxFeedTitles) out.featured.erase(out.featured.begin());  // the last ones count
        out.featured.push_back(linkOf(n.node()));
    }
    for (pugi::xpath_node n : doc.select_nodes("MoreGames/Android/Game")) {
        // Tested before adding, so 50 titles leave `cut` false and the 51st sets it.
        if (out.games.size() == kMaxFeedTitles) {
            out.cut = true;
            break;
        }
        out.games.push_back(linkOf(n.node()));
    }
    return out;
}

std::optional<StoreListFeed> readStoreListFeed(const std::string& text, Store store, std::string& error) {
    pugi::xml_document doc;
    if (!parse(doc, text, error)) return std::nullopt;
    StoreListFeed out;
    for (pugi::xpath_node n : doc.select_nodes(storeListPath(store))) {
        if (out.titles.size() == kMaxFeedTitles) {
            out.cut = true;
            break;
        }
        const pugi::xml_node title = n.node();
        const pugi::xml_node parts[] = {title.child("Title"), title.child("GameScreenshot"), title.child("GameIcon"),
                                        title.child("PlayStoreLink")};
        bool complete = true;
        // Tests that the elements exist, not that they hold text: an empty Title still counts as
        // present.
        for (const pugi::xml_node& p : parts) complete = complete && p;
        if (!complete) {
            out.notFound = true;
            break;
        }
        out.titles.push_back({parts[0].text().get(), parts[1].text().get(), parts[2].text().get(),
                              parts[3].text().get()});
    }
    return out;
}

}  // namespace game
