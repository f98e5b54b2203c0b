// Downloaded images: PNG and JPEG decode to RGBA; anything else, and anything too big, is refused
// before decoding.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <string>

#include "engine/net/ImageDecode.hpp"
#include "engine/ui/Pictures.hpp"

namespace {

using eng::net::decodePicture;

void append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

// A w x h picture whose pixel (x, y from the top) is (x, y, 7, 255).
std::string encoded(int w, int h, bool jpeg = false) {
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = (unsigned char)x, p[1] = (unsigned char)y, p[2] = 7, p[3] = 255;
        }
    std::string out;
    if (jpeg)
        stbi_write_jpg_to_func(append, &out, w, h, 4, rgba.data(), 95);
    else
        stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// A PNG signature and header that claim `w` x `h` pixels, with no pixels behind them.
std::string claimedPng(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xff);
    s += std::string("\x08\x06\0\0\0", 5);
    s += std::string("\0\0\0\0", 4);  // CRC
    return s;
}

TEST(ImageDecodeTest, PngAndJpegDecodeToRgba) {
    std::string error;
    auto png = decodePicture(encoded(40, 30), error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, 40);
    EXPECT_EQ(png->height, 30);
    ASSERT_EQ(png->rgba.size(), 40u * 30 * 4);
    EXPECT_EQ(png->rgba[(29 * 40 + 39) * 4 + 0], 39);
    EXPECT_EQ(png->rgba[(29 * 40 + 39) * 4 + 1], 29);

    auto jpg = decodePicture(encoded(16, 16, true), error);
    ASSERT_TRUE(jpg) << error;
    EXPECT_EQ(jpg->width, 16);
}

// `png` with its image data chunk's stated length replaced (the bytes stay as they are).
std::string withIdatLength(std::string png, uint32_t length) {
    const size_t at = png.find("IDAT") - 4;
    for (int i = 0; i < 4; ++i) png[at + i] = char((length >> (24 - 8 * i)) & 0xff);
    return png;
}

// `png` with its compressed pixels overwritten: every chunk still fits, the data is no image.
std::string withGarbledPixels(std::string png) {
    const size_t data = png.find("IDAT") + 4;
    for (size_t i = data; i < data + 16 && i < png.size(); ++i) png[i] = '\xff';
    return png;
}

TEST(ImageDecodeTest, WhatIsNotASmallPngOrJpegIsRefused) {
    const std::string png = encoded(64, 64);
    struct Case {
        const char* what;
        std::string bytes;
        size_t maxPixels;
        const char* errorHas;
    } cases[] = {
        {"a web page", "<html><body>Not found</body></html>", eng::net::kDefaultMaxPixels, "not a PNG or JPEG"},
        {"nothing", "", eng::net::kDefaultMaxPixels, "not a PNG or JPEG"},
        {"a GIF", "GIF89a\x01\0\x01\0", eng::net::kDefaultMaxPixels, "not a PNG or JPEG"},
        {"a cut header", png.substr(0, 12), eng::net::kDefaultMaxPixels, "header"},
        {"more pixels than allowed", png, 64 * 63, "more than the"},
        {"an enormous claim", claimedPng(60000, 60000), eng::net::kDefaultMaxPixels, ""},
        {"a side past the limit", claimedPng(9000, 2), eng::net::kDefaultMaxPixels, "more than the"},
        {"pixels cut off", png.substr(0, png.size() / 2), eng::net::kDefaultMaxPixels, "runs past the end"},
        // A hundred bytes that claim a 2 GB chunk: refused before the decoder sizes a buffer by it.
        {"a chunk longer than the file", withIdatLength(png, 0x7c000030), eng::net::kDefaultMaxPixels, "runs past the end"},
        {"garbled pixels", withGarbledPixels(png), eng::net::kDefaultMaxPixels, "could not be decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(decodePicture(c.bytes, error, c.maxPixels));
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
    }
}

TEST(PicturesTest, ACropIsMeasuredFromTheBottomLeftAndClampedToThePicture) {
    std::string error;
    auto picture = decodePicture(encoded(40, 30), error);
    ASSERT_TRUE(picture);
    const eng::ui::Picture corner = picture->crop(0, 0, 10, 5);
    EXPECT_EQ(corner.width, 10);
    EXPECT_EQ(corner.height, 5);
    EXPECT_EQ(corner.rgba[1], 25) << "its top row is row 25 of the source, 5 rows above the bottom";
    const eng::ui::Picture clamped = picture->crop(0, 0, 300, 300);
    EXPECT_EQ(clamped.width, 40);
    EXPECT_EQ(clamped.height, 30);
    EXPECT_EQ(clamped.rgba, picture->rgba);
    // Parts that lie outside or have no size are empty, never a negative width.
    for (const eng::ui::Picture& empty : {picture->crop(50, 0, 10, 10), picture->crop(10, 10, -5, 5),
                                          picture->crop(10, 10, 5, -5)}) {
        EXPECT_EQ(empty.width, 0);
        EXPECT_EQ(empty.height, 0);
        EXPECT_TRUE(empty.rgba.empty());
    }
}

}  // namespace
