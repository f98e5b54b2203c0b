// Any bytes as a downloaded image: the signature and size checks, the decoder, and the part of the
// picture the icon row keeps.
#include "engine/net/ImageDecode.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A small limit, so the fuzzer spends its time in the checks and not in decoding big pictures.
    auto picture = eng::net::decodePicture(bytes, error, 256 * 256);
    if (!picture) return 0;
    if (picture->width <= 0 || picture->height <= 0 ||
        picture->rgba.size() != size_t(picture->width) * size_t(picture->height) * 4)
        __builtin_trap();
    const eng::ui::Picture part = picture->crop(0, 0, 300, 300);
    if (part.rgba.size() != size_t(part.width) * size_t(part.height) * 4) __builtin_trap();
    return 0;
}
