#pragma once
// The engine's log: plain messages, warnings and errors, through spdlog. Everything logged is also kept
// in a bounded in-memory record so that tests and automation scripts can check what was said.

#include <spdlog/spdlog.h>

#include <deque>
#include <mutex>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Message, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Everything logged during the process, newest last; oldest lines drop out past `capacity`.
class LogRecord {
public:
    static LogRecord& instance();
    void add(LogLevel level, std::string text);
    bool contains(std::string_view text) const;
    std::deque<LogLine> lines() const;
    void clear();
    size_t capacity = 20000;

private:
    mutable std::mutex mutex_;
    std::deque<LogLine> lines_;
};

// Installs the recording sink on spdlog's default logger (idempotent).
void installLogRecord();

template <class... A>
void logMessage(spdlog::format_string_t<A...> fmt, A&&... args) {
    spdlog::info(fmt, std::forward<A>(args)...);
}
template <class... A>
void logWarning(spdlog::format_string_t<A...> fmt, A&&... args) {
    spdlog::warn(fmt, std::forward<A>(args)...);
}
template <class... A>
void logError(spdlog::format_string_t<A...> fmt, A&&... args) {
    spdlog::error(fmt, std::forward<A>(args)...);
}
inline void logMessage(std::string_view text) { spdlog::info("{}", text); }

}  // namespace eng
