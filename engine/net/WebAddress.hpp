#pragma once
// The one check every outgoing address passes: the HTTP client and the URL opener both accept only
// absolute http or https addresses with a host, parsed by libcurl's URL parser (the same parser that
// will send them). Spaces, control characters, other schemes ("file:", "javascript:", "intent:"),
// relative or local paths and over-long addresses are refused with a reason for the log.

#include <optional>
#include <string>
#include <string_view>

namespace eng::net {

inline constexpr size_t kMaxAddressLength = 2048;

struct WebAddress {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // as written, lower case
    bool loopback = false;  // 127.0.0.0/8, ::1 or "localhost": the machine itself
};

// The parsed address, or nullopt with `reason` set (for a log line).
std::optional<WebAddress> parseWebAddress(std::string_view url, std::string& reason);

}  // namespace eng::net
