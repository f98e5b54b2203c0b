// The GeoClue 2 location source over the system D-Bus (libdbus, blocking calls on the look-up's own
// thread, each with a timeout).
#include <dbus/dbus.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/location/LocationService.hpp"

namespace eng {

namespace {

constexpr const char* kService = "org.freedesktop.GeoClue2";
constexpr const char* kManagerPath = "/org/freedesktop/GeoClue2/Manager";
constexpr const char* kManager = "org.freedesktop.GeoClue2.Manager";
constexpr const char* kClient = "org.freedesktop.GeoClue2.Client";
constexpr const char* kLocation = "org.freedesktop.GeoClue2.Location";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kDesktopId = "longshot";
constexpr uint32_t kCityAccuracy = 4;  // GClueAccuracyLevel: enough for a country, no more
constexpr int kCallTimeoutMs = 3000;

struct MessageDeleter {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, MessageDeleter>;

// One private bus connection and the error of its latest call. The methods from call() down send
// on the connection unchecked, so connected() must be true before they are used.
class Bus {
public:
    Bus() {
        dbus_threads_init_default();
        dbus_error_init(&error_);
        connection_ = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error_);
        // libdbus makes bus connections end the process when the bus disconnects; with that turned
        // off, a lost bus only makes calls fail.
        if (connection_) dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    }
    ~Bus() {
        if (connection_) {
            // A private connection must be closed by its owner before the last reference goes; a
            // shared one must not be.
            dbus_connection_close(connection_);
            dbus_connection_unref(connection_);
        }
        dbus_error_free(&error_);
    }
    bool connected() const { return connection_ != nullptr; }
    // A step can fail without a D-Bus error, as when get() finds a value of another type; the text
    // is then "no answer".
    std::string lastError() const { return dbus_error_is_set(&error_) ? error_.message : "no answer"; }

    // A method call and its reply, or null (the error kept for lastError()).
    Message call(DBusMessage* raw) {
        // Takes over the caller's reference and drops it on return, so callers must not unref the
        // message they pass in.
        Message request(raw);
        // libdbus needs an unset error to write into; freeing also resets it, so an earlier
        // failure does not show up in a later lastError().
        if (dbus_error_is_set(&error_)) dbus_error_free(&error_);
        return Message(dbus_connection_send_with_reply_and_block(connection_, request.get(), kCallTimeoutMs, &error_));
    }

    std::optional<std::string> getClient() {
        Message reply = call(dbus_message_new_method_call(kService, kManagerPath, kManager, "GetClient"));
        const char* path = nullptr;
        if (!reply || !dbus_message_get_args(reply.get(), &error_, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID))
            return std::nullopt;
        // The path points into the reply, which is freed on return, hence the copy.
        return std::string(path);
    }

    bool simple(const std::string& path, const char* method) {
        return call(dbus_message_new_method_call(kService, path.c_str(), kClient, method)) != nullptr;
    }

    // Properties.Set(interface, name, variant of one basic value).
    bool set(const std::string& path, const char* interface, const char* name, int type, const void* value) {
        DBusMessage* m = dbus_message_new_method_call(kService, path.c_str(), kProperties, "Set");
        DBusMessageIter args, variant;
        dbus_message_iter_init_append(m, &args);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &interface);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &name);
        // A D-Bus type code is the ASCII character of its signature, so DBUS_TYPE_UINT32 becomes
        // "u".
        const char signature[2] = {char(type), 0};
        dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, signature, &variant);
        // libdbus takes the address of the value, so for a string `value` is the address of a char
        // pointer.
        dbus_message_iter_append_basic(&variant, type, value);
        dbus_message_iter_close_container(&args, &variant);
        return call(m) != nullptr;
    }

    // Properties.Get of a value of `type` (object path or double); false when absent or of another type.
    bool get(const std::string& path, const char* interface, const char* name, int type, void* out) {
        DBusMessage* m = dbus_message_new_method_call(kService, path.c_str(), kProperties, "Get");
        dbus_message_append_args(m, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
        Message reply = call(m);
        DBusMessageIter args, variant;
        if (!reply || !dbus_message_iter_init(reply.get(), &args) ||
            dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_VARIANT)
            return false;
        dbus_message_iter_recurse(&args, &variant);
        if (dbus_message_iter_get_arg_type(&variant) != type) return false;
        dbus_message_iter_get_basic(&variant, out);
        return true;
    }

private:
    DBusError error_;
    DBusConnection* connection_ = nullptr;
};

}  // namespace

LocationAnswer geoClueLocation(int waitSeconds) {
    Bus bus;
    if (!bus.connected()) return {std::nullopt, "no system bus: " + bus.lastError()};
    const std::optional<std::string> client = bus.getClient();
    if (!client) return {std::nullopt, "no GeoClue service: " + bus.lastError()};
    const char* desktopId = kDesktopId;
    const uint32_t accuracy = kCityAccuracy;
    // GeoClue wants the desktop id before Start. The chain stops at the first failure, so
    // lastError() belongs to the call that failed.
    if (!bus.set(*client, kClient, "DesktopId", DBUS_TYPE_STRING, &desktopId) ||
        !bus.set(*client, kClient, "RequestedAccuracyLevel", DBUS_TYPE_UINT32, &accuracy) ||
        !bus.simple(*client, "Start"))
        return {std::nullopt, "GeoClue refused the client: " + bus.lastError()};

    LocationAnswer answer{std::nullopt, "no position within " + std::to_string(waitSeconds) + " s"};
    // With waitSeconds 3 the property is read up to four times with three one-second sleeps
    // between; with 0 it is read once.
    for (int waited = 0; waited <= waitSeconds; ++waited) {
        const char* location = nullptr;
        if (bus.get(*client, kClient, "Location", DBUS_TYPE_OBJECT_PATH, &location) && location &&
            std::string(location) != "/") {
            const std::string where(location);
            GeoPosition p;
            // Both coordinates must be read for a position to be given; a failure here ends the
            // look-up with an error instead of polling again.
            if (bus.get(where, kLocation, "Latitude", DBUS_TYPE_DOUBLE, &p.latitude) &&
                bus.get(where, kLocation, "Longitude", DBUS_TYPE_DOUBLE, &p.longitude))
                answer = {p, ""};
            else
                answer.error = "GeoClue's position could not be read: " + bus.lastError();
            break;
        }
        if (waited < waitSeconds) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    // Reached after a timeout as well as after a reading; the result is ignored since the answer
    // is already settled.
    bus.simple(*client, "Stop");
    return answer;
}

}  // namespace eng
