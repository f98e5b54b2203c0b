/*
 * Maps resource paths to .xml files under the root directory and reads them whole. The path check
 * comes before the disk is touched, since loadText gets its file through fileOf.
 */
#include "engine/content/Resources.hpp"

#include <fstream>
#include <sstream>

#include "engine/core/Log.hpp"

namespace eng {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

Resources* Resources::of(Application& app) { return app.system<Resources>(); }

bool Resources::isSafePath(std::string_view resourcePath) {
    if (resourcePath.find('\0') != std::string_view::npos) return false;
    if (resourcePath.find('\\') != std::string_view::npos) return false;
    // Matches anywhere, so a name like "a..b" is refused too.
    if (resourcePath.find("..") != std::string_view::npos) return false;
    return !std::filesystem::path(resourcePath).has_root_path();
}

std::optional<std::filesystem::path> Resources::fileOf(std::string_view resourcePath) const {
    if (!isSafePath(resourcePath)) {
        // The NUL would cut the log line short; show it escaped.
        std::string shown;
        for (char c : resourcePath) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        logError("Resource path \"{}\" refused: it must be a relative path inside the content directory", shown);
        return std::nullopt;
    }
    std::filesystem::path file = root_ / std::filesystem::path(resourcePath);
    // Appends to the name instead of replacing an extension: "a.b" becomes "a.b.xml".
    file += ".xml";
    return file;
}

std::optional<std::string> Resources::loadText(std::string_view resourcePath) const {
    auto file = fileOf(resourcePath);
    if (!file) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) return std::nullopt;
    // Binary mode keeps line endings as stored, so byte offsets match the file.
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on the output stream, not on this one, and so loads as an
    // empty string.
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

}  // namespace eng
