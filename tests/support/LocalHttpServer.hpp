#pragma once
// A real HTTP server on 127.0.0.1 (cpp-httplib) for the network tests: routes are added before
// start(); the port is picked by the system. Slow answers wait on `release()` (called by the
// destructor), so a test never waits for a sleeping handler at its end.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Application.hpp"

namespace longshot::test {

class LocalHttpServer {
public:
    LocalHttpServer() {
        server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++requests_;
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }
    ~LocalHttpServer() {
        release();
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server server;

    // Routes every test server has: a body, a redirect, an answer that waits until released.
    void text(const std::string& path, std::string body, std::string type = "application/xml") {
        server.Get(path, [body = std::move(body), type = std::move(type)](const httplib::Request&,
                                                                           httplib::Response& res) {
            res.set_content(body, type.c_str());
        });
    }
    void redirect(const std::string& path, std::string to) {
        server.Get(path, [to = std::move(to)](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(to);
        });
    }
    void slow(const std::string& path) {
        server.Get(path, [this](const httplib::Request&, httplib::Response& res) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!released_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
    }

    // Takes a port (so url() is known while routes are still being added); start() does it if needed.
    void bind() {
        if (port_ > 0) return;
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the test HTTP server could not bind 127.0.0.1");
    }
    void start() {
        bind();
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void release() { released_ = true; }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Requests the server has received (counted before routing).
    int requests() const { return requests_; }

private:
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> released_{false};
    std::atomic<int> requests_{0};
};

// Runs frames of `app` (each with a short real pause, so the network thread gets its turn) until
// `done` holds or `seconds` of real time have passed; returns whether it held.
inline bool runFramesUntil(eng::Application& app, const std::function<bool()>& done, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        app.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace longshot::test
