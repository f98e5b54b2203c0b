#pragma once
// Pictures of the window as plain data, and writing them as PNG files. No GL here: the window reads
// the pixels, this writes them, so tests can check the files headless.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width x height x 4 bytes, rows from the top

    bool empty() const { return width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4; }
    // The pixel at (x, y), x right, y down, as 0..1 components (alpha included).
    Vec4 at(int x, int y) const;
};

// Turns rows read bottom first (as glReadPixels gives them) into rows top first, in place.
void flipRows(Image& image);

// Writes `image` as a PNG, creating the missing folders of the path. Returns false (and logs why)
// when the image is empty or the file cannot be written.
bool writePng(const Image& image, const std::filesystem::path& file);
// Reads a PNG (tests and tools); an empty image when the file cannot be read.
Image readPng(const std::filesystem::path& file);

// The file an F12 screenshot goes to: `dataDir`/screenshots/longshot-YYYYMMDD-HHMMSS.png (UTC), with
// -2, -3, ... appended when that name is taken.
std::filesystem::path nextScreenshotPath(const std::filesystem::path& dataDir, std::chrono::system_clock::time_point now);

}  // namespace eng
