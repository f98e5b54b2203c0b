/*
 * Works out two directories from the process's surroundings: one for saves, one for content. The
 * saves path is put together from the environment without touching the disk, so the directory may
 * not exist yet. The content path is probed instead, and the first candidate that exists wins.
 * dataDirFor() and contentDirCandidates() take their inputs as parameters, and the two default
 * functions feed them the values of the running process.
 */
#include "app/DataDir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace longshot {
namespace {

constexpr const char* kGameDirName = "longshot";

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    // Null means unset; a variable set to nothing comes back as an empty string, which
    // isAbsoluteDir() refuses later.
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> homeFromUserDatabase() {
    const passwd* entry = ::getpwuid(::getuid());
    if (!entry || !entry->pw_dir) return std::nullopt;
    return std::string(entry->pw_dir);
}

bool isAbsoluteDir(const std::optional<std::string>& dir) {
    return dir && !dir->empty() && std::filesystem::path(*dir).is_absolute();
}

}  // namespace

std::optional<std::filesystem::path> dataDirFor(const std::optional<std::string>& xdgDataHome,
                                                const std::optional<std::string>& home) {
    if (isAbsoluteDir(xdgDataHome)) return std::filesystem::path(*xdgDataHome) / kGameDirName;
    if (isAbsoluteDir(home)) return std::filesystem::path(*home) / ".local" / "share" / kGameDirName;
    return std::nullopt;
}

std::filesystem::path defaultDataDir() {
    std::optional<std::string> home = environment("HOME");
    // The user database is asked just for an unset HOME; an empty or relative one stays and is
    // refused by dataDirFor().
    if (!home) home = homeFromUserDatabase();
    if (auto dir = dataDirFor(environment("XDG_DATA_HOME"), home)) return *dir;
    throw std::runtime_error("cannot tell where to keep the saves: set XDG_DATA_HOME or HOME, or pass --data-dir");
}

std::vector<std::filesystem::path> contentDirCandidates(const std::filesystem::path& exeDir) {
    return {
        exeDir / "content",
        (exeDir / LONGSHOT_INSTALLED_CONTENT_FROM_BIN).lexically_normal(),
        std::filesystem::path(LONGSHOT_SOURCE_CONTENT_DIR),
    };
}

std::optional<std::filesystem::path> defaultContentDir() {
    std::error_code ec;
    // The link names the running binary whatever the working directory is. If it cannot be read,
    // the source tree is the one candidate left.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::vector<std::filesystem::path> candidates =
        ec ? std::vector<std::filesystem::path>{LONGSHOT_SOURCE_CONTENT_DIR} : contentDirCandidates(exe.parent_path());
    for (const auto& dir : candidates)
        if (std::filesystem::is_directory(dir, ec)) return dir;
    return std::nullopt;
}

}  // namespace longshot
