#pragma once
// Pictures made at run time (downloaded images): RGBA pixels by name. An Image widget whose `sprite`
// names a picture here shows it; the window uploads each picture as a texture when it first appears
// and again when its revision changes. Headless runs keep the pixels, so tests can check them.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"

namespace eng::ui {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, the top row first

    // The part (x, y, w, h) measured from the bottom-left corner, as texture rectangles are, clamped
    // to the picture.
    Picture crop(int x, int y, int w, int h) const;
};

class Pictures : public System {
public:
    static Pictures& of(Application& app);

    void set(const std::string& name, Picture picture);
    void erase(const std::string& name);
    const Picture* find(const std::string& name) const;
    // Grows by one at every set of that name (0: never set).
    uint64_t revision(const std::string& name) const;

private:
    struct Entry {
        Picture picture;
        uint64_t revision = 0;
    };
    std::map<std::string, Entry> pictures_;
    uint64_t nextRevision_ = 1;
};

}  // namespace eng::ui
