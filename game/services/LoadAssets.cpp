/*
 * Fills a screen with store titles read from a fetched feed. Start requests the document; onFeed
 * parses it, sizes URL, OpenURL, Tex and IconImages to the number of titles, creates the items and
 * then requests their pictures. A title has the same index in all four vectors, and its item's
 * name is that index plus one, which is how a click finds its store page. A failed fetch or a
 * refused document ends with kNoGamesText.
 */
#include "game/services/LoadAssets.hpp"

#include <charconv>

#include "engine/core/Log.hpp"
#include "engine/net/UrlOpener.hpp"
#include "game/services/FeedPictures.hpp"
#include "game/services/MoreGamesFeed.hpp"
#include "game/services/ServiceSettings.hpp"

namespace game {

namespace {
constexpr float kEdgePerTitle = 40;
constexpr float kItemSpacing = 200;
constexpr PictureCrop kShownPart{0, 0, 300, 300};
constexpr size_t kLoggedFeedBytes = 4096;
}  // namespace

void LoadAssets::status(const std::string& text) {
    if (StatusText) StatusText->text = text;
}

std::string LoadAssets::pictureName(const std::string& part) const { return "LoadAssets/" + gameObject().name + "/" + part; }

void LoadAssets::Start() {
    ChangetoFit();
    status("Loading...");
    fetchFeedDocument(
        *this, readServiceSettings(app()).moreGamesFeed, [this](const std::string& text) { onFeed(text); },
        [this] { status(kNoGamesText); });
}

void LoadAssets::onFeed(const std::string& text) {
    // Logged before parsing, so that the start of a refused document can be seen too.
    eng::logMessage("Loaded following XML {}", text.substr(0, kLoggedFeedBytes));
    std::string error;
    std::optional<IconRowFeed> feed = readIconRowFeed(text, error);
    if (!feed) {
        eng::logError("More games: {}", error);
        status(kNoGamesText);
        return;
    }
    if (feed->cut) eng::logWarning("More games: only the first {} titles of the feed are shown", kMaxFeedTitles);
    const size_t n = feed->games.size();
    URL.assign(n, "");
    OpenURL.assign(n, "");
    Tex.assign(n, "");
    IconImages.assign(n, nullptr);

    // Each pass overwrites the one before, so the last featured title is the one shown and stored.
    for (const FeedLink& featured : feed->featured) {
        eng::logMessage("playstoreLink = {}", featured.PlayStoreLink);
        prefs().setString("PlayStoreLink", featured.PlayStoreLink);
        prefs().setString("IconLink", featured.IconLink);
        FeatureURL = featured.IconLink;
        FeatureOpenURL = prefs().getString("PlayStoreLink");
    }
    for (const FeedLink& game : feed->games) {
        // counter2 must be 0 when the loop starts: the vectors hold exactly n entries and the
        // index is not checked.
        URL[counter2] = game.IconLink;
        OpenURL[counter2] = game.PlayStoreLink;
        ++counter2;
    }
    status(n == 0 && feed->featured.empty() ? kNoGamesText : "");

    // The pictures arrive later, when this component may be gone, so the callbacks test `self`
    // before using it.
    eng::Ref<LoadAssets> self(this);
    if (!feed->featured.empty()) {
        FeatureTex = pictureName("Feature");
        fetchFeedPicture(*this, FeatureURL, FeatureTex, kShownPart, [self](bool ok) {
            if (ok && self && self->Feature) self->Feature->sprite = self->FeatureTex;
        });
    }
    if (n == 0) return;
    // All items exist before the first icon is requested, so a callback finds its image in
    // IconImages.
    for (size_t i = 0; i < n; ++i) InstantiateItem();
    for (size_t i = 0; i < n; ++i) {
        Tex[i] = pictureName("Icon" + std::to_string(i + 1));
        fetchFeedPicture(*this, URL[i], Tex[i], kShownPart, [self, i](bool ok) {
            if (!self || !ok) return;
            if (i < self->IconImages.size() && self->IconImages[i]) self->IconImages[i]->sprite = self->Tex[i];
            eng::logMessage("Counter ={}", i);
        });
    }
}

void LoadAssets::ChangetoFit() {
    if (!Panel) return;
    // Both edges move out by 40 per title: the width grows by 80 per title around the same centre.
    Panel->sizeDelta.x += 2 * kEdgePerTitle * float(URL.size());
}

void LoadAssets::InstantiateItem() {
    ++counter;
    eng::GameObject& item = app().instantiate(*ItemPrefeb, Panel ? &Panel->gameObject() : nullptr);
    item.name = std::to_string(counter);
    item.setActive(true);
    if (auto* button = item.getComponent<eng::ui::Button>())
        button->onClick.addListener(*this, &LoadAssets::onItemClick, item.name);
    // Items alternate around the template's x, even numbers to the right: item 1 sits at x, 2 at x
    // + 200, 3 at x - 200, 4 at x + 400.
    const float d = float(counter / 2) * kItemSpacing;
    if (auto* rect = item.getComponent<eng::ui::RectTransform>()) {
        const eng::ui::RectTransform* original = ItemPrefeb->getComponent<eng::ui::RectTransform>();
        const float x = original ? original->anchoredPosition.x : 0;
        rect->anchoredPosition.x = counter % 2 == 1 ? x - d : x + d;
    }
    const size_t slot = size_t(counter - 1);
    if (IconImages.size() <= slot) IconImages.resize(slot + 1);
    IconImages[slot] = item.getComponent<eng::ui::Image>();
}

void LoadAssets::onItemClick(const std::string& itemName) {
    int k = 0;
    auto [end, ec] = std::from_chars(itemName.data(), itemName.data() + itemName.size(), k);
    // Names count from 1, so "3" opens OpenURL[2]; a name without a leading number, or one out of
    // range, opens nothing.
    if (ec != std::errc{} || k < 1 || size_t(k) > OpenURL.size()) return;
    eng::net::UrlOpener::of(app()).open(OpenURL[size_t(k) - 1]);
}

void LoadAssets::OnFeatureClick() {
    if (FeatureOpenURL.empty()) return;  // no featured title: the tap opens nothing
    eng::net::UrlOpener::of(app()).open(FeatureOpenURL);
}

}  // namespace game
