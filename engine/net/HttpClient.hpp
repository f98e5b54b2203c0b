#pragma once
// Asynchronous HTTP GET on libcurl. Requests run on one worker thread (curl's multi interface), so a
// slow or silent server never holds up a frame; answers are handed back on the main thread, in the
// late update of a later frame, like every other engine event. Nothing is ever delivered inside get().
//
// Every request is bounded: a connect timeout, a total timeout, a size limit on the answer (the
// transfer is cut as soon as it passes it), a few redirects that must stay on http(s) (or on https
// only), TLS verification of peer and host always on. A refused address, a transport error, an HTTP
// status of 400 or more and an answer over the limit all end in a result with `ok` false and an
// `error` text the caller logs; the client itself logs nothing (its thread must not).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"

namespace eng::net {

struct HttpRequestOptions {
    size_t maxBytes = 1u << 20;    // answers longer than this fail ("the answer is larger than ...")
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    int maxRedirects = 3;
    bool allowHttp = true;          // false: the address itself must be https
    bool allowHttpRedirect = true;  // false: redirects may lead to https only
};

struct HttpResult {
    std::string url;     // the address asked for
    bool ok = false;
    long status = 0;     // the final HTTP status, 0 when no answer came
    std::string body;    // the answer (empty unless ok)
    std::string error;   // why it failed (empty when ok)
};

using HttpCallback = std::function<void(const HttpResult&)>;

class HttpClient : public System {
public:
    HttpClient();
    ~HttpClient() override;

    // The run's client, added on first use.
    static HttpClient& of(Application& app);

    // Starts a GET of `url`. `done` runs once, on the main thread, in a later frame (also for an
    // address refused at once). Returns the request's id.
    uint64_t get(const std::string& url, HttpCallback done, HttpRequestOptions options = {});
    // Drops a request: its callback never runs.
    void cancel(uint64_t id);

    // Requests whose callback has not run yet.
    size_t pending() const;
    // Every address handed to the network this run, in order (refused addresses are not in it).
    const std::vector<std::string>& sent() const { return sent_; }

    void lateUpdate() override;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
    std::vector<std::string> sent_;
    uint64_t nextId_ = 1;
};

}  // namespace eng::net
