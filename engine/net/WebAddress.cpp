/*
 * Reduces a URL to its scheme, host and a loopback flag, or fails with the reason of the first
 * check that refuses it. The raw text is checked for length and unwanted bytes before libcurl
 * parses it; scheme and host are then read back from the parsed handle and lowercased, so the
 * comparisons can be exact.
 */
#include "engine/net/WebAddress.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace eng::net {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

struct CurlUrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// libcurl allocates the text it returns, so it is copied and released with curl_free here. A part
// the URL lacks comes back as nullopt.
std::optional<std::string> part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    std::string out(text);
    curl_free(text);
    return out;
}

// "localhost", [::1] or a dotted 127.x.y.z address (digits and dots only, so "127.0.0.1.example.com"
// is somebody else's host).
bool isLoopback(const std::string& host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    if (host.rfind("127.", 0) != 0) return false;
    return host.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

std::optional<WebAddress> parseWebAddress(std::string_view url, std::string& reason) {
    if (url.empty()) {
        reason = "the address is empty";
        return std::nullopt;
    }
    if (url.size() > kMaxAddressLength) {
        reason = "the address is longer than " + std::to_string(kMaxAddressLength) + " characters";
        return std::nullopt;
    }
    // Unsigned, so bytes from 0x80 up do not compare as negative and get refused. A zero byte is
    // caught too; c_str() below would end the address there.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) {
            reason = "the address holds a space or a control character";
            return std::nullopt;
        }
    }
    std::unique_ptr<CURLU, CurlUrlDeleter> parsed(curl_url());
    // No CURLU_GUESS_SCHEME and no CURLU_DEFAULT_SCHEME: an address must say its scheme.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), CURLU_NON_SUPPORT_SCHEME) !=
                       CURLUE_OK) {
        reason = "the address is not a valid absolute URL";
        return std::nullopt;
    }
    WebAddress out;
    out.scheme = lower(part(parsed.get(), CURLUPART_SCHEME).value_or(""));
    if (out.scheme != "http" && out.scheme != "https") {
        reason = "only http and https addresses are allowed, not \"" + out.scheme + ":\"";
        return std::nullopt;
    }
    out.host = lower(part(parsed.get(), CURLUPART_HOST).value_or(""));
    if (out.host.empty()) {
        reason = "the address has no host";
        return std::nullopt;
    }
    out.loopback = isLoopback(out.host);
    return out;
}

}  // namespace eng::net
