/*
 * Carries GET requests from the main thread to a curl worker thread and brings the results back.
 * get queues a Transfer and wakes the worker, which starts it, drives it through the multi handle
 * and puts the outcome in done; lateUpdate later takes done and runs the callbacks. The two queues
 * are the only data both threads change, and the mutex guards them. Callbacks stay on the main
 * thread and are matched by id, so a cancelled request simply finds no callback.
 */
#include "engine/net/HttpClient.hpp"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/net/WebAddress.hpp"

namespace eng::net {

namespace {

constexpr long kMaxConnections = 4;  // at most this many transfers at once; the rest wait in line
constexpr const char* kUserAgent = "Longshot/0.1";

// curl's global setup must be complete before any handle is made, and call_once keeps it to a
// single run however many clients are created.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// One transfer on the worker thread.
struct Transfer {
    uint64_t id = 0;
    HttpRequestOptions options;
    HttpResult result;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct HttpClient::Worker {
    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> incoming;   // made on the main thread, started by the worker
    std::deque<std::pair<uint64_t, HttpResult>> done;  // finished, waiting for the main thread
    std::set<CURL*> active;                            // worker thread only
    std::map<uint64_t, HttpCallback> callbacks;        // main thread only
    std::atomic<bool> stop{false};
    CURLM* multi = nullptr;
    std::thread thread;

    Worker() {
        globalInit();
        multi = curl_multi_init();
        curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, kMaxConnections);
        // Started last, because run uses multi at once.
        thread = std::thread([this] { run(); });
    }

    // The order matters: the flag is set before the wakeup so the worker sees it on leaving its
    // poll, and the multi handle is freed only after the thread that uses it has ended.
    ~Worker() {
        stop = true;
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // Checked before appending, so the body never exceeds the limit. With maxBytes 1000 and
        // 900 held, a block of 200 is refused whole; a block of 100 still fits.
        if (t->result.body.size() + n > t->options.maxBytes) {
            t->tooLarge = true;
            return 0;  // cuts the transfer (CURLE_WRITE_ERROR)
        }
        t->result.body.append(data, n);
        return n;
    }

    void start(std::unique_ptr<Transfer> t) {
        CURL* easy = curl_easy_init();
        const HttpRequestOptions& o = t->options;
        curl_easy_setopt(easy, CURLOPT_URL, t->result.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, o.allowHttp ? "http,https" : "https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, o.allowHttpRedirect ? "http,https" : "https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(o.maxRedirects));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
        // Keeps curl from using signals for timeouts, which do not mix with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Refuses an answer whose stated length is already too large; write catches those that
        // state no length.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(o.maxBytes));
        curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
        // Lets finish and the shutdown loop get back from a bare handle to its Transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
        curl_multi_add_handle(multi, easy);
        active.insert(easy);
        t.release();  // owned by the handle until it finishes
    }

    void finish(CURL* easy, CURLcode code) {
        Transfer* raw = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
        // Takes back the ownership given up in start. It is freed at the end of this function,
        // after curl_easy_cleanup, since the handle still points into it until then.
        std::unique_ptr<Transfer> t(raw);
        curl_multi_remove_handle(multi, easy);
        active.erase(easy);
        HttpResult& r = t->result;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
        curl_easy_cleanup(easy);
        // Comes first because a transfer cut by write reports only a general write error, which
        // would hide the real reason.
        if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the answer is larger than " + std::to_string(t->options.maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            // The buffer has the more detailed text but may be empty, so curl's fixed text for the
            // code stands in.
            r.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
        } else if (r.status >= 400) {
            r.error = "the server answered HTTP " + std::to_string(r.status);
        }
        r.ok = r.error.empty();
        if (!r.ok) r.body.clear();
        std::lock_guard lock(mutex);
        done.emplace_back(t->id, std::move(r));
    }

    void run() {
        while (!stop) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(mutex);
                // Takes the whole queue in one swap, so the main thread never waits for curl's
                // setup work.
                fresh.swap(incoming);
            }
            for (auto& t : fresh) start(std::move(t));
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            // The message is no longer valid once finish removes the handle, so the handle and
            // result code are passed by value.
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
            // Sleeps until there is network activity, a wakeup or a second has passed; get and the
            // destructor use the wakeup to avoid that delay.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Transfers still running when the run ends are dropped.
        for (CURL* easy : active) {
            Transfer* raw = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            delete raw;
        }
        active.clear();
    }
};

HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {}
// Defined here because destroying worker_ needs the complete Worker type. It blocks until the
// worker thread has ended.
HttpClient::~HttpClient() = default;

HttpClient& HttpClient::of(Application& app) { return app.systemOrAdd<HttpClient>(); }

uint64_t HttpClient::get(const std::string& url, HttpCallback done, HttpRequestOptions options) {
    const uint64_t id = nextId_++;
    // Stored before the request is queued, and for refused addresses too, so each result finds its
    // callback.
    worker_->callbacks[id] = std::move(done);
    std::string reason;
    auto address = parseWebAddress(url, reason);
    if (address && address->scheme == "http" && !options.allowHttp) {
        address.reset();
        reason = "only https addresses are allowed here";
    }
    std::lock_guard lock(worker_->mutex);
    if (!address) {
        HttpResult refused;
        refused.url = url;
        refused.error = "refused address: " + reason;
        // Uses the same queue as real answers, so a refusal also reaches the callback in
        // lateUpdate and not inside get.
        worker_->done.emplace_back(id, std::move(refused));
        return id;
    }
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->options = options;
    t->result.url = url;
    worker_->incoming.push_back(std::move(t));
    sent_.push_back(url);
    curl_multi_wakeup(worker_->multi);
    return id;
}

// The transfer itself runs on; lateUpdate discards its result. An unknown or finished id does
// nothing.
void HttpClient::cancel(uint64_t id) { worker_->callbacks.erase(id); }

size_t HttpClient::pending() const { return worker_->callbacks.size(); }

void HttpClient::lateUpdate() {
    std::deque<std::pair<uint64_t, HttpResult>> finished;
    {
        std::lock_guard lock(worker_->mutex);
        // Callbacks run after the lock is released, because one that calls get would otherwise
        // lock the same mutex twice. What they queue waits for a later call.
        finished.swap(worker_->done);
    }
    for (auto& [id, result] : finished) {
        auto it = worker_->callbacks.find(id);
        if (it == worker_->callbacks.end()) continue;  // cancelled
        // Moved out and erased before the call, so the callback may start or cancel requests, and
        // pending no longer counts this one.
        HttpCallback callback = std::move(it->second);
        worker_->callbacks.erase(it);
        if (!callback) continue;
        try {
            callback(result);
        } catch (const std::exception& e) {
            logError("HTTP answer for {} could not be handled: {}", result.url, e.what());
        }
    }
}

}  // namespace eng::net
