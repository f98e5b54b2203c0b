#pragma once
// The more-games feed's downloads.
//
// fetchFeedDocument: the feed document from `url` (at most kMaxFeedBytes). Empty address: the log line
// "More games: no feed address is set; no list is fetched", `failed()`, nothing sent. A failed fetch:
// "ERROR: <reason>", `failed()`. Otherwise `loaded(text)`. Nothing runs after `owner` is gone.
//
// fetchFeedPicture: downloads one image of the more-games feed into a picture the screens can show: an HTTP GET with the
// image size limit, decoded (PNG or JPEG, checked against the pixel limit first), stored in the run's
// pictures under `pictureName`. `done(true)` once the picture is there; every failure is logged with
// the address and `done(false)`. The callback never runs after `owner` is gone.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/ui/Pictures.hpp"

namespace game {

inline constexpr size_t kMaxFeedImageBytes = 4u << 20;

// A part of the decoded picture to keep (measured from the bottom-left), as the row's items show.
struct PictureCrop {
    int x = 0, y = 0, width = 0, height = 0;
};

void fetchFeedDocument(eng::Component& owner, const std::string& url, std::function<void(const std::string&)> loaded,
                       std::function<void()> failed);

void fetchFeedPicture(eng::Component& owner, const std::string& url, const std::string& pictureName,
                      std::optional<PictureCrop> crop, std::function<void(bool)> done);

}  // namespace game
