/*
 * Each show() restarts the display window, and the initial -infinity stamp keeps visible() false
 * before any hit.
 */
#include "engine/fpskit/HitMarker.hpp"

#include "engine/core/Application.hpp"

namespace eng::fps {

void HitMarker::show() {
    shownAt_ = time().unscaledTime;
    ++hits_;
}

bool HitMarker::visible() const { return time().unscaledTime - shownAt_ < showSeconds; }

}  // namespace eng::fps
