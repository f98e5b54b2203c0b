#pragma once
// Helpers of the window tests: reading what a picture shows.

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Screenshot.hpp"

namespace windowtest {

// The system's GL libraries stay mapped to the end of the process, so the leak checker can still name
// the allocations they keep for good (and the suppressions in window_lsan.supp can match them).
struct KeepGraphicsLibrariesLoaded {
    KeepGraphicsLibrariesLoaded() {
        for (const char* lib : {"libGL.so.1", "libGLX_mesa.so.0", "libEGL_mesa.so.0", "libglapi.so.0", "libdbus-1.so.3",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
};
inline KeepGraphicsLibrariesLoaded keepGraphicsLibrariesLoaded;

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

inline float difference(const eng::Vec4& a, const eng::Vec4& b) {
    return std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
}

// The share of the pixels of `r` whose colour is more than `tolerance` away from `colour`.
inline float shareUnlike(const eng::Image& image, PixelRect r, const eng::Vec4& colour, float tolerance = 0.08f) {
    long unlike = 0, all = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, image.height); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, image.width); ++x) {
            ++all;
            if (difference(image.at(x, y), colour) > tolerance) ++unlike;
        }
    return all ? float(unlike) / float(all) : 0.f;
}

// The share of the pixels of `r` that differ between two pictures of the same size.
inline float shareChanged(const eng::Image& a, const eng::Image& b, PixelRect r, float tolerance = 0.08f) {
    long changed = 0, all = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, a.height); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, a.width); ++x) {
            ++all;
            if (difference(a.at(x, y), b.at(x, y)) > tolerance) ++changed;
        }
    return all ? float(changed) / float(all) : 0.f;
}

inline float luminance(const eng::Vec4& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

inline PixelRect whole(const eng::Image& image) { return {0, 0, image.width, image.height}; }

// How many colours `r` holds, each channel cut into eight steps: a flat panel has a few, a drawn
// scene many.
inline int colourCount(const eng::Image& image, PixelRect r) {
    std::vector<bool> seen(512, false);
    int count = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, image.height); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, image.width); ++x) {
            const eng::Vec4 c = image.at(x, y);
            auto step = [](float v) { return std::clamp(int(v * 8), 0, 7); };
            const int bucket = step(c.x) * 64 + step(c.y) * 8 + step(c.z);
            if (!seen[size_t(bucket)]) {
                seen[size_t(bucket)] = true;
                ++count;
            }
        }
    return count;
}

// The share of the pixels of `r` whose brightness differs from the right or the lower neighbour's by
// more than `step`: how much edge and pattern a picture holds (a flat picture scores 0).
inline float edgeShare(const eng::Image& image, PixelRect r, float step = 0.1f) {
    long edges = 0, all = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, image.height - 1); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, image.width - 1); ++x) {
            const float l = luminance(image.at(x, y));
            ++all;
            if (std::abs(l - luminance(image.at(x + 1, y))) > step || std::abs(l - luminance(image.at(x, y + 1))) > step)
                ++edges;
        }
    return all ? float(edges) / float(all) : 0.f;
}

inline float edgeShare(const eng::Image& image, float step = 0.1f) { return edgeShare(image, whole(image), step); }

}  // namespace windowtest
