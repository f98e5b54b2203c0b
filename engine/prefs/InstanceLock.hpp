#pragma once

// One running game per data directory: the game holds an exclusive advisory lock (flock) on
// "<data dir>/longshot.lock" for as long as it runs. The lock goes away with the process, however
// it ends, so a crash never leaves a stale lock behind. The `longshot prefs` command does not take
// it: the store itself (SQLite in WAL mode) lets it read and write beside a running game.

#include <filesystem>
#include <optional>

namespace eng {

class InstanceLock {
public:
    static constexpr const char* kFileName = "longshot.lock";

    // Creates `dataDir` if needed and takes the lock. Returns nullopt when another open handle
    // (another game process) holds it. Throws std::system_error when the directory or the lock
    // file cannot be created or opened, so that case is not mistaken for "already running".
    static std::optional<InstanceLock> tryAcquire(const std::filesystem::path& dataDir);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();  // releases the lock

    const std::filesystem::path& path() const { return path_; }

private:
    InstanceLock(int fd, std::filesystem::path path);
    void release() noexcept;

    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace eng
