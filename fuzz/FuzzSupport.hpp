#pragma once
// Shared by the fuzz targets (FuzzInit.cpp, linked into each, quiets the log and fixes the zone).

#include <cstddef>
#include <cstdint>
#include <string>

namespace longshot::fuzz {

inline std::string textOf(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace longshot::fuzz
