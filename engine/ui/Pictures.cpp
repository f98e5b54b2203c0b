#include "engine/ui/Pictures.hpp"

#include <algorithm>
#include <cstring>

namespace eng::ui {

Picture Picture::crop(int x, int y, int w, int h) const {
    const int x0 = std::clamp(x, 0, width), x1 = std::clamp(x + w, x0, width);  // a negative size is empty
    // Rows from the bottom: row r from the bottom is row height-1-r from the top.
    const int b0 = std::clamp(y, 0, height), b1 = std::clamp(y + h, b0, height);
    Picture out;
    if (x1 == x0 || b1 == b0) return out;  // nothing of the picture: 0 x 0
    out.width = x1 - x0;
    out.height = b1 - b0;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int row = 0; row < out.height; ++row) {
        const int sourceRow = height - b1 + row;  // top row of the part first
        std::memcpy(out.rgba.data() + size_t(row) * out.width * 4,
                    rgba.data() + (size_t(sourceRow) * width + x0) * 4, size_t(out.width) * 4);
    }
    return out;
}

Pictures& Pictures::of(Application& app) { return app.systemOrAdd<Pictures>(); }

void Pictures::set(const std::string& name, Picture picture) {
    pictures_[name] = Entry{std::move(picture), nextRevision_++};
}

void Pictures::erase(const std::string& name) { pictures_.erase(name); }

const Picture* Pictures::find(const std::string& name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second.picture;
}

uint64_t Pictures::revision(const std::string& name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? 0 : it->second.revision;
}

}  // namespace eng::ui
