#include "engine/location/LocationService.hpp"

#include <mutex>
#include <thread>
#include <utility>

namespace eng {

// Shared with the worker thread, which may outlive the service at quit (a look-up can take up to its
// wait; the game does not wait for it).
struct LocationService::Job {
    std::mutex mutex;
    std::optional<LocationAnswer> answer;
    std::function<void(const LocationAnswer&)> done;  // main thread only
};

LocationService::LocationService() : source_(geoClueLocation) {}
LocationService::~LocationService() = default;

LocationService& LocationService::of(Application& app) { return app.systemOrAdd<LocationService>(); }

void LocationService::setSource(LocationSource source) { source_ = std::move(source); }

bool LocationService::request(int waitSeconds, std::function<void(const LocationAnswer&)> done) {
    if (job_) return false;
    auto job = std::make_shared<Job>();
    job->done = std::move(done);
    job_ = job;
    std::thread([job, source = source_, waitSeconds] {
        LocationAnswer answer = source ? source(waitSeconds) : LocationAnswer{std::nullopt, "no location source"};
        std::lock_guard lock(job->mutex);
        job->answer = std::move(answer);
    }).detach();
    return true;
}

bool LocationService::busy() const { return job_ != nullptr; }

void LocationService::lateUpdate() {
    if (!job_) return;
    std::optional<LocationAnswer> answer;
    {
        std::lock_guard lock(job_->mutex);
        answer = job_->answer;
    }
    if (!answer) return;
    auto finished = std::move(job_);
    if (finished->done) finished->done(*answer);
}

}  // namespace eng
