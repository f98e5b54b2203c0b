/*
 * Checks an address, records it and, when launching is on, starts the handler program as a child
 * process without waiting for it. open adds each child's pid to children_, and lateUpdate collects
 * the finished ones without blocking.
 */
#include "engine/net/UrlOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/net/WebAddress.hpp"

extern char** environ;

namespace eng::net {

UrlOpener::~UrlOpener() {
    // A browser started by the handler lives on; the handler itself is reaped if it is done.
    lateUpdate();
}

UrlOpener& UrlOpener::of(Application& app) { return app.systemOrAdd<UrlOpener>(); }

bool UrlOpener::launching() const { return launch_ < 0 ? !app().headless() : launch_ == 1; }

bool UrlOpener::open(const std::string& url) {
    std::string reason;
    if (!parseWebAddress(url, reason)) {
        logWarning("Refused to open URL: {} ({})", url.substr(0, 200), reason);
        return false;
    }
    logMessage("Open URL: {}", url);
    opened_.push_back(url);
    if (!launching()) return true;

    // The array must end in a null pointer, and both strings stay alive until the spawn call
    // returns.
    std::vector<char*> argv{handler.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, handler.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        logWarning("Could not start {} for {}: {}", handler, url, std::strerror(error));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void UrlOpener::lateUpdate() {
    // waitpid gives 0 for a handler still running, which stays listed; ECHILD means there is no
    // such child left to collect, so the pid goes.
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

}  // namespace eng::net
