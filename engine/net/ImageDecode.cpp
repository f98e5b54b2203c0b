#include "engine/net/ImageDecode.hpp"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace eng::net {

namespace {

bool startsWith(std::string_view bytes, std::string_view signature) {
    return bytes.size() >= signature.size() && std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

bool isPngOrJpeg(std::string_view bytes) {
    return startsWith(bytes, std::string_view("\x89PNG\r\n\x1a\n", 8)) || startsWith(bytes, "\xFF\xD8\xFF");
}

}  // namespace

std::optional<ui::Picture> decodePicture(std::string_view bytes, std::string& error, size_t maxPixels) {
    if (!isPngOrJpeg(bytes)) {
        error = "not a PNG or JPEG image";
        return std::nullopt;
    }
    if (bytes.size() > size_t(INT_MAX)) {
        error = "the image file is too large";
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = int(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        error = std::string("unreadable image header (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide || size_t(w) * size_t(h) > maxPixels) {
        error = "the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
                std::to_string(maxPixels) + " allowed";
        return std::nullopt;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("the image could not be decoded (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    ui::Picture out;
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return out;
}

}  // namespace eng::net
