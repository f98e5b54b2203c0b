/*
 * Feeds spdlog output into a bounded in-memory record. Once installLogRecord has run, a sink on
 * the default logger turns each message into a level and its text and adds it to the one
 * LogRecord, whose mutex guards the lines for writers and readers alike.
 */
#include "engine/core/Log.hpp"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>

namespace eng {

LogRecord& LogRecord::instance() {
    static LogRecord record;
    return record;
}

void LogRecord::add(LogLevel level, std::string text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::move(text)});
    while (lines_.size() > capacity) lines_.pop_front();
}

bool LogRecord::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

// Returns a copy, so the caller can walk it while other threads keep logging.
std::deque<LogLine> LogRecord::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void LogRecord::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

namespace {
class RecordSink final : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Critical counts as Error, and everything below warn (info, debug, trace) becomes
        // Message.
        LogLevel level = msg.level >= spdlog::level::err    ? LogLevel::Error
                         : msg.level == spdlog::level::warn ? LogLevel::Warning
                                                            : LogLevel::Message;
        LogRecord::instance().add(level, std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
};
}  // namespace

void installLogRecord() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto logger = spdlog::default_logger();
        auto sink = std::make_shared<RecordSink>();
        // The record keeps every level, whatever the console shows.
        sink->set_level(spdlog::level::trace);
        logger->sinks().push_back(sink);
        logger->set_level(spdlog::level::trace);
        // The logger now lets trace through, so sinks still at trace are raised to info, or they
        // would start printing debug output. Sinks with another level keep it.
        for (auto& s : logger->sinks())
            if (s != sink && s->level() == spdlog::level::trace) s->set_level(spdlog::level::info);
    });
}

}  // namespace eng
