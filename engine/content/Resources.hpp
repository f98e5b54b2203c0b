#pragma once
// The game's built-in text resources: read-only files under one content directory.
//
// A resource path names a document without its extension: "CustomData/GameData" is
// <root>/CustomData/GameData.xml and "levels/<name>" is <root>/levels/<name>.xml. Documents are read
// from disk on every request (no cache), so a reader always sees the current file.
//
// Paths come from game code and level data, so they are checked before anything is opened: an absolute
// path, one containing "..", a backslash or a NUL character could reach outside the content directory
// and is refused with a logged error.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Application.hpp"

namespace eng {

class Resources : public System {
public:
    explicit Resources(std::filesystem::path root);

    // The resources of a run, or null when the application was given no content directory.
    static Resources* of(Application& app);

    const std::filesystem::path& root() const { return root_; }

    // Whether `resourcePath` stays inside the content directory (see above).
    static bool isSafePath(std::string_view resourcePath);
    // The file a resource path stands for; nullopt (and a logged error) for a refused path.
    std::optional<std::filesystem::path> fileOf(std::string_view resourcePath) const;
    // The whole text of the resource; nullopt when the path is refused (logged) or the file is missing
    // or unreadable (not logged: some readers skip a missing document, the others report it).
    std::optional<std::string> loadText(std::string_view resourcePath) const;

private:
    std::filesystem::path root_;
};

}  // namespace eng
