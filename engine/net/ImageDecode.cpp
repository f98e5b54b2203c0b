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

// Every chunk of a PNG lies within the file. stb_image sizes its buffer for the image data by each
// chunk's stated length before it reads the chunk, so a few bytes that claim a 2 GB chunk would make
// it allocate 2 GB; such a file is refused here first.
bool pngChunksFit(std::string_view bytes) {
    size_t at = 8;  // after the signature
    while (bytes.size() - at >= 8) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const size_t length = (size_t(p[0]) << 24) | (size_t(p[1]) << 16) | (size_t(p[2]) << 8) | size_t(p[3]);
        if (length > bytes.size() - at - 8 || bytes.size() - at - 8 - length < 4) return false;  // data + CRC
        if (std::memcmp(p + 4, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return true;  // a file cut short: the decoder says so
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
    if (bytes[0] == '\x89' && !pngChunksFit(bytes)) {
        error = "a PNG chunk runs past the end of the file";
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
