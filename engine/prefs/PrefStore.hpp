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
#include <unordered_map>
#include <variant>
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

// A stored value; its index in the variant is its PrefType.
using PrefValue = std::variant<std::int32_t, float, std::string>;

// "int", "float" or "string".
std::string_view prefTypeName(PrefType type);

// Why a write did not hold.
enum class WriteFailure { None, DiskFull, Busy, Other };

class PrefStore;

// The reads and writes of one atomic change (PrefStore::transact). Reads see the change's own earlier
// writes; nothing is visible to another connection, or kept, until the whole change commits.
class PrefTransaction {
public:
    std::int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, std::int32_t v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);
    void deleteKey(std::string_view key);

private:
    friend class PrefStore;
    explicit PrefTransaction(PrefStore& store) : store_(store) {}
    PrefStore& store_;
};

// What became of one change.
struct TransactResult {
    enum class Outcome { Committed, Declined, Failed };
    Outcome outcome = Outcome::Failed;
    WriteFailure failure = WriteFailure::None;  // why, when Failed
    bool committed() const { return outcome == Outcome::Committed; }
    bool failed() const { return outcome == Outcome::Failed; }
};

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

    // Writes replace a value of any type. A write that has returned true is on disk
    // (synchronous=FULL in WAL mode). A write that fails (disk full, locked for longer than the busy
    // timeout, I/O error) is logged as an error, leaves the previous value in place and returns
    // false; it never throws. Inside a transaction they are part of it.
    bool setInt(std::string_view key, std::int32_t v);
    bool setFloat(std::string_view key, float v);
    bool setString(std::string_view key, std::string_view v);

    // False for an absent key and for a row that cannot be read as its type (it reads as absent).
    bool hasKey(std::string_view key) const;
    bool deleteKey(std::string_view key);

    // One atomic change of several keys: `change` reads and writes through the transaction and
    // returns true to keep what it wrote or false to decline (nothing is written). The change commits
    // as one SQLite transaction: after a kill, a full disk or a busy file the store holds all of it
    // or none of it. The write lock is taken first (BEGIN IMMEDIATE, waiting up to the busy timeout),
    // so another process cannot slip a write between the change's reads and its writes. A failure
    // is logged and reported in the result, never thrown; an exception from `change` rolls back and
    // goes on. Changes do not nest.
    TransactResult transact(const std::function<bool(PrefTransaction&)>& change);

    // Called before every write reaches the file (each plain write, each commit of a change). When it
    // returns false the write fails as it would on a full disk. Tests stand in a full disk with it,
    // and the kill test's build ends the process in it.
    void setWriteGate(std::function<bool()> gate);

    std::vector<PrefEntry> list() const;  // every entry, sorted by key (byte order of the UTF-8 text)
    std::optional<PrefEntry> entry(std::string_view key) const;

    const std::filesystem::path& path() const;  // empty for an in-memory store

    // How many reads of a key went to the file; every other read was answered from memory, because
    // SQLite's data version showed that no other connection had written since the key was read.
    std::uint64_t readsFromFile() const;

private:
    struct Statements;
    PrefStore(sqlite3* db, std::filesystem::path file);

    // A key's row as last read or written here; nullopt while the key is absent or its row cannot be
    // read as its type.
    using Row = std::optional<PrefValue>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    const Row* row(std::string_view key) const;  // null when the read failed (logged)
    void forgetIfWrittenElsewhere() const;
    void remember(std::string_view key, Row row);
    void forget(std::string_view key);
    void forgetChangedKeys();

    friend class PrefTransaction;

    bool write(std::string_view key, PrefValue value);
    bool passesGate(std::string_view what);
    void noteFailure(int rc, std::string_view what, std::string_view key);
    std::string name() const;

    sqlite3* db_;
    std::unique_ptr<Statements> stmts_;
    std::filesystem::path file_;
    mutable std::recursive_mutex mutex_;  // one statement set, so one caller at a time; a change re-enters
    std::function<bool()> gate_;
    bool inChange_ = false;
    bool changeWrote_ = false;
    int changeFailure_ = 0;  // the first failing SQLite code of the open change

    // Reads are served from here while no other connection has written (PRAGMA data_version, which
    // does not move for this connection's own commits); the keys a change wrote are dropped again
    // when it does not commit.
    mutable std::unordered_map<std::string, Row, KeyHash, std::equal_to<>> rows_;
    mutable std::int64_t dataVersion_ = -1;
    mutable std::uint64_t readsFromFile_ = 0;
    std::vector<std::string> changedKeys_;
};

}  // namespace eng
