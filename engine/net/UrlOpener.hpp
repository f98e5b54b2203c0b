#pragma once
// The platform's URL handler: shows a web page in the desktop's browser or store. Only http and https
// addresses pass (see WebAddress.hpp); anything else (a file, a local path, another scheme, an address
// with spaces) is refused with the warning "Refused to open URL: ..." and nothing starts.
//
// An accepted address is logged as "Open URL: ADDRESS". In a window it is then handed to `xdg-open`
// as its one argument, started directly (posix_spawnp, no shell), never waited for; headless runs
// (tests, scripts) start nothing, so a script checks the line with `expect log`.

#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/core/Application.hpp"

namespace eng::net {

class UrlOpener : public System {
public:
    ~UrlOpener() override;
    static UrlOpener& of(Application& app);

    // Whether the address was accepted (and, in a window, handed to the handler).
    bool open(const std::string& url);

    // Every accepted address of the run, in order.
    const std::vector<std::string>& opened() const { return opened_; }
    // Whether accepted addresses start the handler: the window's default; headless runs never do.
    void setLaunchHandler(bool launch) { launch_ = launch ? 1 : 0; }
    std::string handler = "xdg-open";

    void lateUpdate() override;  // reaps handlers that have finished

private:
    bool launching() const;
    int launch_ = -1;  // -1: as the run is (a window launches)
    std::vector<std::string> opened_;
    std::vector<pid_t> children_;
};

}  // namespace eng::net
