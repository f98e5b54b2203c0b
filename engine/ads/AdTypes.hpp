#pragma once
// What the video-ad service and its presenters speak of: the result of a show and the record of one.

#include <optional>
#include <string>

namespace eng {

// How a video ad ended, as the service reports it (the numbers are part of the service's interface).
enum class AdResult { Failed = 0, Skipped = 1, Finished = 2 };

// One show request, as the service recorded it.
struct AdShow {
    std::string placement;            // the placement asked for; the default placement's id for show()
    bool defaultPlacement = false;    // made by show() without a placement
    bool presented = false;           // an ad went on screen (false: nothing was ready, or one was on)
    long frame = 0;                   // frame count when it was asked for
    std::optional<AdResult> result;   // how it ended, once it has
};

}  // namespace eng
