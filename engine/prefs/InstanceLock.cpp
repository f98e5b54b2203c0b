/*
 * Holds an exclusive flock on a file in the data directory for as long as an object lives.
 * tryAcquire opens the file, locks it without waiting and passes the descriptor to the private
 * constructor. Moving hands the descriptor on and leaves -1 behind, so release closes it once.
 */
#include "engine/prefs/InstanceLock.hpp"

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace eng {

std::optional<InstanceLock> InstanceLock::tryAcquire(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    std::filesystem::path path = dataDir / kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return std::nullopt;
        throw std::system_error(err, std::generic_category(), "cannot lock " + path.string());
    }
    // The holder's process id, for whoever wonders which game holds the directory.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Truncated only once the lock is held, so a process that loses the race leaves the holder's
    // id in place. A failed write here does not cost the lock.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, pid.data(), pid.size());
    }
    return InstanceLock(fd, std::move(path));
}

InstanceLock::InstanceLock(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

InstanceLock::~InstanceLock() { release(); }

void InstanceLock::release() noexcept {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));  // closing the last handle drops the flock
}

}  // namespace eng
