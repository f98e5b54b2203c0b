/*
 * Moves pictures between memory and PNG files, with stb doing the encoding and decoding on tightly
 * packed RGBA bytes. Pixels read bottom row first must pass through flipRows before writePng,
 * which stores rows in the order it gets them. Nothing is kept between calls, and failed reads or
 * writes show in the return value.
 */
#include "engine/render/Screenshot.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.hpp"

namespace eng {

Vec4 Image::at(int x, int y) const {
    if (empty() || x < 0 || y < 0 || x >= width || y >= height) return Vec4(0);
    // Widening before multiplying keeps the offset out of int range limits; at width 4, pixel (1,
    // 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.f;
}

void flipRows(Image& image) {
    if (image.empty()) return;
    const size_t row = size_t(image.width) * 4;
    // With 5 rows this swaps 0 with 4 and 1 with 3; the middle row stays.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.rgba.begin() + std::ptrdiff_t(size_t(top) * row),
                         image.rgba.begin() + std::ptrdiff_t(size_t(top + 1) * row),
                         image.rgba.begin() + std::ptrdiff_t(size_t(bottom) * row));
}

bool writePng(const Image& image, const std::filesystem::path& file) {
    if (image.empty()) {
        logError("Screenshot {}: there is no picture to write", file.string());
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Still clear when the path has no parent or the folder already exists.
    if (ec) {
        logError("Screenshot {}: cannot create its folder ({})", file.string(), ec.message());
        return false;
    }
    if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        logError("Screenshot {}: cannot write the file", file.string());
        return false;
    }
    return true;
}

Image readPng(const std::filesystem::path& file) {
    Image image;
    int channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds, which the size below relies on.
    stbi_uc* data = stbi_load(file.c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return {};
    image.rgba.assign(data, data + size_t(image.width) * size_t(image.height) * 4);
    stbi_image_free(data);
    return image;
}

std::filesystem::path nextScreenshotPath(const std::filesystem::path& dataDir, std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::filesystem::path folder = dataDir / "screenshots";
    std::filesystem::path file = folder / fmt::format("longshot-{}.png", stamp);
    std::error_code ec;
    // A failed check counts as a free name, ending the loop. Nothing is reserved, so write the
    // file before asking again within the same second.
    for (int n = 2; std::filesystem::exists(file, ec); ++n) file = folder / fmt::format("longshot-{}-{}.png", stamp, n);
    return file;
}

}  // namespace eng
