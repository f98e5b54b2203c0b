/*
 * Packs numbers, floats and raw bytes into one growing buffer and unpacks them in the same order.
 * Values are split and joined by shifts, so the layout does not depend on the machine's byte
 * order. The reader keeps one position and one failure flag, so a caller can read a run of fields
 * and test ok() once at the end.
 */
#pragma once
// Little-endian writing and bounds-checked reading of the navigation files' fields.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace eng::navfile {

class ByteWriter {
public:
    void u32(std::uint32_t v) {
        // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) out_.push_back(std::uint8_t(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(std::uint8_t(v >> (8 * i)));
    }
    void i32(std::int32_t v) { u32(std::uint32_t(v)); }
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void tag(std::string_view chars) { out_.insert(out_.end(), chars.begin(), chars.end()); }
    void bytes(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
    std::vector<std::uint8_t>& data() { return out_; }

private:
    std::vector<std::uint8_t> out_;
};

// Every read checks that the bytes are there; after a failed read ok() stays false and reads give 0.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> in) : in_(in) {}

    bool ok() const { return ok_; }
    size_t remaining() const { return in_.size() - pos_; }

    std::uint32_t u32() {
        std::uint32_t v = 0;
        if (take(4))
            for (size_t i = 0; i < 4; ++i) v |= std::uint32_t(in_[pos_ - 4 + i]) << (8 * i);
        return v;
    }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        if (take(8))
            for (size_t i = 0; i < 8; ++i) v |= std::uint64_t(in_[pos_ - 8 + i]) << (8 * i);
        return v;
    }
    std::int32_t i32() { return std::int32_t(u32()); }
    float f32() { return std::bit_cast<float>(u32()); }
    // Reads and checks literal characters.
    bool tag(std::string_view expected) {
        if (!take(expected.size())) return false;
        // A mismatch fails the reader for good, as a short input does.
        if (std::memcmp(in_.data() + pos_ - expected.size(), expected.data(), expected.size()) != 0) ok_ = false;
        return ok_;
    }
    std::span<const std::uint8_t> bytes(size_t n) {
        if (!take(n)) return {};
        // A view into the input, not a copy, so the input must outlive it.
        return in_.subspan(pos_ - n, n);
    }

private:
    bool take(size_t n) {
        // Compared with what is left rather than as pos_ + n, which could overflow for a huge n.
        if (!ok_ || n > remaining()) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }
    std::span<const std::uint8_t> in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace eng::navfile
