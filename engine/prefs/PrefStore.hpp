#pragma once

// The persistent key-value preference store: 32-bit ints, 32-bit floats and UTF-8 strings by key,
// kept in one SQLite database file. See docs/prefs.md for the file, its schema and its guarantees.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

enum class PrefType { Int, Float, String };

struct PrefEntry {
    std::string key;
    PrefType type;
    std::string value;  // the value as text: decimal int, shortest round-trip float, or the string itself
    bool operator==(const PrefEntry&) const = default;
};

// "int", "float" or "string".
std::string_view prefTypeName(PrefType type);

class PrefStore {
public:
    // How long open() and every later operation wait for another process's lock before giving up.
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

    // Opens (creating if needed, with parent directories) the store at `file`. A file that is corrupt
    // or not a database is moved aside to "<file>.corrupt-YYYYMMDD-HHMMSS" (with its -wal, -shm and
    // -journal companions), a warning naming the new path is logged, and a fresh store is created.
    // A database that is only busy or locked is never set aside: open() retries for `busyTimeout`
    // and then throws std::runtime_error. Any other failure to open (permissions, a directory in the
    // way, I/O errors) also throws std::runtime_error and leaves the file alone.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file);
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout);

    // A store that lives in memory only, for tests and headless runs without a data directory.
    static std::unique_ptr<PrefStore> openInMemory();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Reads return the absent value of their type (0, 0.0f, "") while the key is absent or holds
    // a value of another type.
    std::int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;

    // Writes replace a value of any type. A write that has returned is on disk (synchronous=FULL
    // in WAL mode). A write that fails (disk full, locked for longer than the busy timeout, I/O
    // error) is logged as an error and leaves the previous value in place; it never throws.
    void setInt(std::string_view key, std::int32_t v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);

    // Runs `writes` (any of the writes above, and reads) as one transaction: either every write in it
    // is on disk when this returns true, or none is and it returns false (a write that failed, a
    // commit that failed, or an exception from `writes`, which is logged and not passed on). Nested
    // calls join the outer one. For changes that must never be half-made, such as a credit and the
    // record that it was paid.
    bool atomically(const std::function<void()>& writes);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);

    std::vector<PrefEntry> list() const;  // every entry, sorted by key (byte order of the UTF-8 text)
    std::optional<PrefEntry> entry(std::string_view key) const;

    const std::filesystem::path& path() const;  // empty for an in-memory store

private:
    struct Statements;
    PrefStore(sqlite3* db, std::filesystem::path file);

    template <typename Bind>
    void write(std::string_view key, PrefType type, Bind&& bindValue, const char* what);

    sqlite3* db_;
    std::unique_ptr<Statements> stmts_;
    std::filesystem::path file_;
    mutable std::mutex mutex_;
    int transactionDepth_ = 0;       // atomically() calls running
    bool transactionFailed_ = false;  // a write inside the running transaction failed  // one statement set, so one caller at a time
};

}  // namespace eng
