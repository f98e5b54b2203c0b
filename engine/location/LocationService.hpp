#pragma once
// The device's location, from the desktop's location service (GeoClue over the system D-Bus) where the
// machine has one. The look-up runs on a worker thread; its answer (a position, or none) is handed
// back on the main thread in a later frame's late update, never inside request(). With no system bus,
// no GeoClue, or no fix within the time allowed, the answer is none: location is off.
//
// Tests and machines without GeoClue plug in their own source with setSource().

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Application.hpp"

namespace eng {

struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
};

struct LocationAnswer {
    std::optional<GeoPosition> position;
    std::string error;  // why there is none (for the log)
};

// Asks for one position, blocking for at most `waitSeconds`; runs on the worker thread.
using LocationSource = std::function<LocationAnswer(int waitSeconds)>;

// The GeoClue 2 source: a client of the system bus's GeoClue manager at city accuracy, started, read
// once its Location is set (polled every second up to `waitSeconds`), and stopped.
LocationAnswer geoClueLocation(int waitSeconds);

class LocationService : public System {
public:
    LocationService();
    ~LocationService() override;
    static LocationService& of(Application& app);

    void setSource(LocationSource source);
    // One look-up; `done` runs on the main thread in a later frame. Refused (false) while one runs.
    bool request(int waitSeconds, std::function<void(const LocationAnswer&)> done);
    bool busy() const;

    void lateUpdate() override;

private:
    struct Job;
    std::shared_ptr<Job> job_;
    LocationSource source_;
};

}  // namespace eng
