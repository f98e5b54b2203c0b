#pragma once
// Downloaded images to pictures the screens can show. Only PNG and JPEG are read (by their signature);
// the size is read from the header first (stbi_info_from_memory) and an image of more than
// `maxPixels` pixels, or wider or taller than kMaxImageSide, is refused before anything is decoded, as
// is a PNG whose chunks claim more bytes than the file holds.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Pictures.hpp"

namespace eng::net {

inline constexpr size_t kDefaultMaxPixels = 2048u * 2048u;
inline constexpr int kMaxImageSide = 8192;

// The picture as RGBA, or nullopt with `error` set.
std::optional<ui::Picture> decodePicture(std::string_view bytes, std::string& error,
                                         size_t maxPixels = kDefaultMaxPixels);

}  // namespace eng::net
