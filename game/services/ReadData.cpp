/*
 * Fetches a feed of game titles and fills a fixed row of buttons from it. Start() settles the
 * address and begins the fetch, onFeed() parses the text and copies the titles into parallel
 * arrays that share one index, and showTitle() dresses the button of that index and asks for its
 * picture. A failed fetch, a feed that cannot be read and an empty list all end in the same status
 * text.
 */
#include "game/services/ReadData.hpp"

#include "engine/core/Log.hpp"
#include "engine/net/UrlOpener.hpp"
#include "game/services/FeedPictures.hpp"
#include "game/services/LoadAssets.hpp"
#include "game/services/ServiceSettings.hpp"

namespace game {

namespace {
constexpr size_t kLoggedFeedBytes = 4096;
}

void ReadData::Start() {
    if (URL.empty()) URL = readServiceSettings(app()).moreGamesFeed;
    if (StatusText) StatusText->text = "Loading...";
    fetchFeedDocument(
        *this, URL, [this](const std::string& text) { onFeed(text); },
        [this] {
            if (StatusText) StatusText->text = kNoGamesText;
        });
}

void ReadData::onFeed(const std::string& text) {
    // Cuts the logged text to its first 4096 bytes, so a long feed does not flood the log.
    eng::logMessage("{}", text.substr(0, kLoggedFeedBytes));
    std::string error;
    std::optional<StoreListFeed> feed = readStoreListFeed(text, StoreName, error);
    if (!feed) {
        eng::logError("More games: {}", error);
        if (StatusText) StatusText->text = kNoGamesText;
        return;
    }
    const size_t n = feed->titles.size();
    Title.assign(n, "");
    GameScreenshot.assign(n, "");
    GameIcon.assign(n, "");
    GameURL.assign(n, "");
    MoreGameImages.assign(n, "");
    for (const StoreTitle& t : feed->titles) {
        // The arrays hold exactly n entries, and count is a public member that need not start at
        // 0, so this check keeps the writes below inside them.
        if (size_t(count) >= n) break;
        Title[count] = t.Title;
        GameScreenshot[count] = t.GameScreenshot;
        GameIcon[count] = t.GameIcon;
        GameURL[count] = t.PlayStoreLink;
        showTitle(size_t(count));
        ++count;
    }
    if (feed->notFound) eng::logMessage("Not Found");
    if (feed->cut) eng::logWarning("More games: only the first {} titles of the feed are read", kMaxFeedTitles);
    if (StatusText) StatusText->text = n == 0 ? kNoGamesText : "";
}

void ReadData::showTitle(size_t i) {
    if (i >= MoreGamesPanel.size() || !MoreGamesPanel[i]) return;  // more titles than buttons
    eng::ui::Button& button = *MoreGamesPanel[i];
    button.gameObject().setActive(true);
    if (eng::Transform* label = button.gameObject().transform().find("Label"))
        if (auto* text = label->gameObject().getComponent<eng::ui::Text>()) text->text = Title[i];
    // Old listeners go first; otherwise a button filled before would open its earlier page as
    // well.
    button.onClick.removeAllListeners();
    button.onClick.addListener(*this, &ReadData::OpenUrl, GameURL[i]);

    MoreGameImages[i] = "ReadData/" + gameObject().name + "/" + std::to_string(i);
    eng::Ref<ReadData> self(this);
    eng::Ref<eng::ui::Button> target(&button);
    // The picture's callback can outlive this call, so it tests its references to the component
    // and the button before touching either.
    fetchFeedPicture(*this, GameScreenshot[i], MoreGameImages[i], std::nullopt, [self, target, i](bool ok) {
        if (!ok || !self || !target) return;
        if (auto* image = target->gameObject().getComponent<eng::ui::Image>()) image->sprite = self->MoreGameImages[i];
    });
}

void ReadData::OpenUrl(const std::string& url) { eng::net::UrlOpener::of(app()).open(url); }

}  // namespace game
