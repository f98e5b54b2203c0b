/*
 * Downloads the more-games feed's text and images through the HTTP client, each under its own size
 * limit. The answer arrives in a callback that first checks whether the owner still exists, then
 * reports failure or hands on the data. Images are also decoded, cropped if asked and stored by
 * name before success is reported.
 */
#include "game/services/FeedPictures.hpp"

#include "engine/core/Log.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/net/ImageDecode.hpp"
#include "game/services/MoreGamesFeed.hpp"

namespace game {

// With an empty address `failed` runs before this function returns, so the caller must be ready
// for it by then. Both callbacks are required, unlike `done` below, which may be empty.
void fetchFeedDocument(eng::Component& owner, const std::string& url, std::function<void(const std::string&)> loaded,
                       std::function<void()> failed) {
    if (url.empty()) {
        eng::logMessage("More games: no feed address is set; no list is fetched");
        failed();
        return;
    }
    eng::net::HttpRequestOptions options;
    options.maxBytes = kMaxFeedBytes;
    eng::Ref<eng::Component> alive(&owner);
    eng::net::HttpClient::of(owner.app()).get(
        url,
        [alive, loaded = std::move(loaded), failed = std::move(failed)](const eng::net::HttpResult& r) {
            if (!alive) return;
            if (!r.ok) {
                eng::logError("ERROR: {}", r.error);
                failed();
                return;
            }
            loaded(r.body);
        },
        options);
}

void fetchFeedPicture(eng::Component& owner, const std::string& url, const std::string& pictureName,
                      std::optional<PictureCrop> crop, std::function<void(bool)> done) {
    eng::net::HttpRequestOptions options;
    options.maxBytes = kMaxFeedImageBytes;
    eng::Ref<eng::Component> alive(&owner);
    eng::Application& app = owner.app();
    eng::net::HttpClient::of(app).get(
        url,
        [alive, &app, url, pictureName, crop, done = std::move(done)](const eng::net::HttpResult& r) {
            if (!alive) return;
            if (!r.ok) {
                // A long address is cut to its first 200 characters to keep the log line short.
                eng::logWarning("More games: image {} not loaded: {}", url.substr(0, 200), r.error);
                if (done) done(false);
                return;
            }
            std::string error;
            std::optional<eng::ui::Picture> picture = eng::net::decodePicture(r.body, error);
            if (!picture) {
                eng::logWarning("More games: image {} refused: {}", url.substr(0, 200), error);
                if (done) done(false);
                return;
            }
            // Cropped before storing, so whoever looks the name up gets only the wanted part.
            if (crop) *picture = picture->crop(crop->x, crop->y, crop->width, crop->height);
            eng::ui::Pictures::of(app).set(pictureName, std::move(*picture));
            if (done) done(true);
        },
        options);
}

}  // namespace game
