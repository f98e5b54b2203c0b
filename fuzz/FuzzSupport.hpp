#pragma once
// Shared by the fuzz targets: the readers log their refusals, which would drown the fuzzer's output
// and slow it down, so the log is switched off once.

#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace longshot::fuzz {

inline void quietLog() { spdlog::set_level(spdlog::level::off); }

inline std::string textOf(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace longshot::fuzz
