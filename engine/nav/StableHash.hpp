#pragma once
// A 64-bit FNV-1a hash that gives the same value on every build and every run (std::hash does not
// promise that), for cache keys and file checksums. Multi-byte values are fed least significant byte
// first, so the result does not depend on the machine's byte order either.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace eng {

class StableHash {
public:
    static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;

    StableHash& bytes(std::span<const std::uint8_t> data) {
        for (std::uint8_t b : data) byte(b);
        return *this;
    }
    StableHash& text(std::string_view s) {
        for (char c : s) byte(static_cast<std::uint8_t>(c));
        return *this;
    }
    StableHash& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    StableHash& u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    StableHash& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    StableHash& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }

    std::uint64_t value() const { return state_; }

private:
    void byte(std::uint8_t b) {
        state_ ^= b;
        state_ *= kPrime;
    }
    std::uint64_t state_ = kOffsetBasis;
};

}  // namespace eng
