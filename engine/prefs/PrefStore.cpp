/*
 * Stores typed key/value preferences in one SQLite table, with a cache of rows in front of it.
 * Opening checks the file, moves an unreadable one aside and tries again, then compiles the
 * statements that later calls share. Single-key reads drop the cache when another connection has
 * committed, and query the file only for keys not cached. Writes reach SQLite first and the cache
 * after they succeed. transact wraps a callback in one transaction while holding the mutex; the
 * callback's calls lock that mutex again on the same thread, so it has to be a recursive one.
 */
#include "engine/prefs/PrefStore.hpp"

#include <sqlite3.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace eng {
namespace fs = std::filesystem;

namespace {

// Type codes of the `type` column. They are part of the file format: never renumber.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

int typeCode(PrefType type) {
    switch (type) {
        case PrefType::Int: return kTypeInt;
        case PrefType::Float: return kTypeFloat;
        case PrefType::String: return kTypeString;
    }
    return kTypeString;
}

// Takes the full 64-bit number from the file, so a stray 4294967296 is rejected; cut to 32 bits it
// would become 0 and pass for an int.
std::optional<PrefType> typeFromCode(sqlite3_int64 code) {
    switch (code) {
        case kTypeInt: return PrefType::Int;
        case kTypeFloat: return PrefType::Float;
        case kTypeString: return PrefType::String;
        default: return std::nullopt;
    }
}

// Gives one row holding 1, or no row, so callers only test whether the text they got back is
// empty.
constexpr const char* kFindTable = "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'";
// The value column has no declared type, so SQLite keeps what was bound: the string "12" stays
// text and is not turned into a number.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
// The type is replaced along with the value, so setting a string over a key that held an int
// leaves no mismatched pair.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
// Keys compare byte by byte under SQLite's default collation, so "B" is listed before "a".
constexpr const char* kList = "SELECT key, type, value FROM prefs ORDER BY key";
// Moves whenever another connection (another process: `longshot prefs set`) has committed a change.
constexpr const char* kDataVersion = "PRAGMA data_version";

// Binds a text parameter. An empty string_view may carry a null pointer, which SQLite would bind
// as NULL; the store keeps empty keys and values as empty text.
int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    const char* data = text.data() != nullptr ? text.data() : "";
    // SQLITE_STATIC is safe: every statement is reset and its bindings cleared before the call
    // that bound them returns (see StatementUse).
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// The text must be fetched before the byte count: fetching may convert the value, and the count
// then refers to the converted text. Using the count keeps embedded zero bytes. A NULL column
// gives an empty string.
std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    const int bytes = sqlite3_column_bytes(stmt, col);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// Ends the use of a cached statement: closes its read or write transaction and drops bindings.
struct StatementUse {
    sqlite3_stmt* stmt;
    // Methods that lock the mutex declare their guard before this object, so the statement is
    // reset while the mutex is still held.
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// to_chars without a format writes the shortest text that reads back as the same float: 0.1f gives
// "0.1", not the longer digits of its double value.
std::string floatText(float v) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, result.ptr);
}

// A value column decoded for the row's type; nullopt when the stored value cannot be one.
std::optional<std::int32_t> decodeInt(sqlite3_stmt* stmt, int col) {
    // The storage class is checked first because SQLite would otherwise convert, and text such as
    // "abc" would read as 0.
    if (sqlite3_column_type(stmt, col) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 v = sqlite3_column_int64(stmt, col);
    // Checked before the cast: 2147483648 gives nullopt instead of a wrapped negative number.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
}

std::optional<float> decodeFloat(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
        // SQLite stores NaN as NULL, so a NULL float is the NaN that was written.
        case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
        // A whole number stored as an integer is accepted as well, so 3 reads as 3.0f. Text and
        // blobs are refused.
        case SQLITE_FLOAT:
        case SQLITE_INTEGER: return static_cast<float>(sqlite3_column_double(stmt, col));
        default: return std::nullopt;
    }
}

// typeOf casts the variant's index straight to PrefType, so the alternatives must keep the enum's
// order. Reordering either one alone stops the build here.
static_assert(std::variant_size_v<PrefValue> == 3 && std::is_same_v<std::variant_alternative_t<int(PrefType::Int), PrefValue>, std::int32_t> &&
              std::is_same_v<std::variant_alternative_t<int(PrefType::Float), PrefValue>, float> &&
              std::is_same_v<std::variant_alternative_t<int(PrefType::String), PrefValue>, std::string>);

PrefType typeOf(const PrefValue& v) { return static_cast<PrefType>(v.index()); }

// The row's value as its type code says; nullopt for an unknown code or a value that cannot be of it.
std::optional<PrefValue> decodeValue(sqlite3_stmt* stmt, int typeCol, int valueCol) {
    const auto type = typeFromCode(sqlite3_column_int64(stmt, typeCol));
    if (!type) return std::nullopt;
    switch (*type) {
        case PrefType::Int: return decodeInt(stmt, valueCol);
        case PrefType::Float: return decodeFloat(stmt, valueCol);
        // This case does not fail: SQLite converts a number to text, and NULL becomes an empty
        // string.
        case PrefType::String: return columnText(stmt, valueCol);
    }
    return std::nullopt;
}

std::string valueText(const PrefValue& v) {
    switch (typeOf(v)) {
        case PrefType::Int: {
            // The longest value, -2147483648, needs 11 characters.
            char buf[16];
            const auto result = std::to_chars(buf, buf + sizeof buf, std::get<std::int32_t>(v));
            return std::string(buf, result.ptr);
        }
        case PrefType::Float: return floatText(std::get<float>(v));
        case PrefType::String: return std::get<std::string>(v);
    }
    return {};
}

// Decides what open does next: Busy is retried until the deadline, Corrupt moves the file aside
// once, Failed throws.
enum class Verdict { Ok, Busy, Corrupt, Failed };

// Extended codes carry the primary code in their low byte, so the mask covers both forms. For
// example, 517 (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY.
Verdict classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE: return Verdict::Ok;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Verdict::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return Verdict::Corrupt;
        default: return Verdict::Failed;
    }
}

struct Attempt {
    Verdict verdict = Verdict::Failed;
    std::string detail;
};

// Reads the connection's latest error message, so call it before any other SQLite call replaces
// that message. With no connection at all, the generic text for the code is used.
Attempt failure(sqlite3* db, int rc, const char* step) {
    const char* msg = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return Attempt{classify(rc), std::string(step) + ": " + msg + " (code " + std::to_string(rc) + ")"};
}

// Runs `sql` to completion; returns the first row's first column as text in `firstValue`.
int run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // A query without rows leaves the caller's string untouched; callers pass an empty one and
        // read "still empty" as "no row".
        if (first && firstValue != nullptr) *firstValue = columnText(stmt, 0);
        first = false;
    }
    sqlite3_finalize(stmt);
    // A finished statement is reported as SQLITE_OK, so callers compare with a single success
    // code.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Local time to the second, 15 characters long. Two calls within one second give the same text,
// which setAside resolves with a counter.
std::string localStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return std::string(buf, n);
}

// SQLite finds these files by adding the suffix to the database's name, so they must move together
// with it and keep the same base.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Appends to the whole name, extension included: "a.db" with "-wal" becomes "a.db-wal".
fs::path withSuffix(const fs::path& p, const std::string& suffix) {
    return fs::path(p.native() + suffix);
}

// Moves the unreadable store and its companions to a dated name that is not taken yet.
fs::path setAside(const fs::path& file) {
    const std::string base = file.native() + ".corrupt-" + localStamp();
    fs::path target;
    // Tries the plain dated name first, then the same name with -2, -3 and so on.
    for (int n = 1;; ++n) {
        target = fs::path(n == 1 ? base : base + "-" + std::to_string(n));
        // symlink_status does not follow links, so a dangling link also counts as taken. The check
        // matters because a rename replaces an existing file without asking. A leftover companion
        // of an earlier copy makes the name taken too.
        bool taken = fs::exists(fs::symlink_status(target));
        for (const char* c : kCompanions) taken = taken || fs::exists(fs::symlink_status(withSuffix(target, c)));
        if (!taken) break;
    }
    std::error_code ec;
    // The main file goes first. If that fails, the exception leaves the companions beside it,
    // still a matching set.
    fs::rename(file, target, ec);
    if (ec) {
        throw std::runtime_error("Preference store " + file.string() + " is unreadable and could not be moved aside to " +
                                 target.string() + ": " + ec.message());
    }
    for (const char* c : kCompanions) {
        const fs::path from = withSuffix(file, c);
        if (!fs::exists(fs::symlink_status(from))) continue;
        fs::rename(from, withSuffix(target, c), ec);
        if (ec) {
            // The main file is already aside; a stale companion next to a fresh store would be
            // replayed into it, so it must not stay.
            fs::remove(from, ec);
        }
    }
    return target;
}

}  // namespace

std::string_view prefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    return "string";
}

// The statements a store compiles once and reuses. They belong to one connection and hold one set
// of bindings each, so a use must finish before the same statement is used again.
struct PrefStore::Statements {
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* list = nullptr;
    sqlite3_stmt* dataVersion = nullptr;

    ~Statements() {
        // Finalizing a null pointer does nothing, so this also cleans up after a prepare that
        // stopped halfway.
        for (sqlite3_stmt* s : {select, upsert, remove, list, dataVersion}) sqlite3_finalize(s);
    }

    int prepare(sqlite3* db) {
        // Compiling the first four looks up the prefs table, so it must exist by now; ensureTable
        // runs earlier on both opening paths.
        const std::pair<sqlite3_stmt**, const char*> all[] = {{&select, kSelect},
                                                              {&upsert, kUpsert},
                                                              {&remove, kDelete},
                                                              {&list, kList},
                                                              {&dataVersion, kDataVersion}};
        for (const auto& [slot, sql] : all) {
            const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }
};

namespace {

// Owns a connection until it is handed to a PrefStore.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }
    // Clearing the pointer makes a second call harmless: open closes early before moving files,
    // and the destructor still runs afterwards.
    void close() {
        if (db != nullptr) sqlite3_close_v2(std::exchange(db, nullptr));
    }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

// Makes sure the prefs table exists. Returns an SQLite code.
int ensureTable(sqlite3* db) {
    std::string found;
    int rc = run(db, kFindTable, &found);
    // Leaves on an error, or with SQLITE_OK when the table was found.
    if (rc != SQLITE_OK || !found.empty()) return rc;
    return run(db, kCreateTable);
}

// Two separate habits of the last connection to close are switched here: copying the WAL into the
// main file, and deleting the WAL afterwards. Stopping only one would still alter the files.
void keepFilesOnClose(sqlite3* db, bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// One try at opening `file` as a store, checking it on the way.
Attempt tryOpen(const fs::path& file, std::chrono::milliseconds busyTimeout, Connection& conn) {
    // NOMUTEX turns off SQLite's own locking of the connection, so the store's mutex has to keep
    // threads apart.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // The handle goes straight into conn because SQLite usually returns one even when opening
    // fails, and it still has to be closed.
    int rc = sqlite3_open_v2(file.c_str(), &conn.db, flags, nullptr);
    if (rc != SQLITE_OK) return failure(conn.db, rc, "open");
    sqlite3_extended_result_codes(conn.db, 1);
    sqlite3_busy_timeout(conn.db, static_cast<int>(std::max<std::int64_t>(busyTimeout.count(), 0)));
    // Until the file has passed the checks, closing must leave it and its WAL exactly as found:
    // no checkpoint into a damaged file, and no deleting the WAL that may hold its last writes.
    keepFilesOnClose(conn.db, true);

    // Read the header and schema first, before anything writes to the file.
    if ((rc = run(conn.db, "SELECT count(*) FROM sqlite_schema")) != SQLITE_OK) return failure(conn.db, rc, "read schema");
    // quick_check yields the single row "ok" or a list of problems; run keeps the first row, which
    // is enough for the verdict and the message.
    std::string check;
    if ((rc = run(conn.db, "PRAGMA quick_check", &check)) != SQLITE_OK) return failure(conn.db, rc, "quick_check");
    if (check != "ok") return Attempt{Verdict::Corrupt, "quick_check: " + check};

    // A prefs table of some other layout means the file is not a store of ours.
    std::string found;
    if ((rc = run(conn.db, kFindTable, &found)) != SQLITE_OK) return failure(conn.db, rc, "find table");
    if (found.empty()) {
        // An empty database becomes a store; one that holds other tables belongs to another program.
        std::string tables;
        if ((rc = run(conn.db, "SELECT count(*) FROM sqlite_schema", &tables)) != SQLITE_OK)
            return failure(conn.db, rc, "read schema");
        if (tables != "0") return Attempt{Verdict::Corrupt, "a database of another program (no prefs table)"};
    } else {
        // LIMIT 0 makes SQLite resolve the column names without returning rows. A missing column
        // shows up as SQLITE_ERROR, which classify would call Failed, so it is turned into Corrupt
        // here to have the file moved aside.
        rc = run(conn.db, "SELECT key, type, value FROM prefs LIMIT 0");
        if ((rc & 0xff) == SQLITE_ERROR) return Attempt{Verdict::Corrupt, std::string("prefs table: ") + sqlite3_errmsg(conn.db)};
        if (rc != SQLITE_OK) return failure(conn.db, rc, "prefs table");
    }

    std::string mode;
    if ((rc = run(conn.db, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK) return failure(conn.db, rc, "journal_mode");
    if (mode != "wal") spdlog::warn("Preference store {} runs in journal mode '{}' instead of WAL", file.string(), mode);
    // In WAL mode, FULL syncs the log at each commit, so a committed change outlasts a power cut.
    if ((rc = run(conn.db, "PRAGMA synchronous = FULL")) != SQLITE_OK) return failure(conn.db, rc, "synchronous");
    if ((rc = ensureTable(conn.db)) != SQLITE_OK) return failure(conn.db, rc, "create table");
    // Reached only when all checks passed; each earlier return leaves the files protected while
    // conn closes.
    keepFilesOnClose(conn.db, false);
    return Attempt{Verdict::Ok, {}};
}

}  // namespace

// Takes over the connection. The statements are still null here, so the opening functions must
// call prepare before the store is used.
PrefStore::PrefStore(sqlite3* db, fs::path file) : db_(db), stmts_(std::make_unique<Statements>()), file_(std::move(file)) {}

PrefStore::~PrefStore() {
    stmts_.reset();  // statements go before the connection
    sqlite3_close_v2(db_);
}

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& file) { return open(file, kDefaultBusyTimeout); }

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& file, std::chrono::milliseconds busyTimeout) {
    using Clock = std::chrono::steady_clock;
    // A bare file name has no parent, and creating an empty path would report an error.
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            throw std::runtime_error("Cannot create the directory of preference store " + file.string() + ": " +
                                     ec.message());
        }
    }

    // One deadline covers all attempts, so retries and a fresh start share the caller's timeout
    // instead of each getting a new one.
    const auto deadline = Clock::now() + busyTimeout;
    bool setAsideOnce = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Made anew on each pass, so a failed attempt's connection is closed before the next try
        // or when an exception leaves the loop.
        Connection conn;
        Attempt attempt = tryOpen(file, std::max(left, std::chrono::milliseconds{0}), conn);
        std::unique_ptr<PrefStore> store;
        if (attempt.verdict == Verdict::Ok) {
            store.reset(new PrefStore(conn.release(), file));
            const int rc = store->stmts_->prepare(store->db_);
            if (rc != SQLITE_OK) {
                // The message is taken before the store, and with it the connection, is destroyed.
                // The new verdict then goes through the same switch as a failure in tryOpen.
                attempt = failure(store->db_, rc, "prepare");
                store.reset();
            }
        }
        switch (attempt.verdict) {
            case Verdict::Ok:
                // tryOpen set only the time that was left, so the full timeout is restored for
                // later calls.
                sqlite3_busy_timeout(store->db_, static_cast<int>(busyTimeout.count()));
                store->forgetIfWrittenElsewhere();  // the version the first reads compare with
                return store;
            case Verdict::Busy:
                // Checked after an attempt, so even a zero timeout gets one real try.
                if (Clock::now() >= deadline) {
                    throw std::runtime_error("Preference store " + file.string() +
                                             " is locked by another process (" + attempt.detail + ")");
                }
                std::this_thread::sleep_for(std::chrono::milliseconds{10});
                break;
            case Verdict::Corrupt: {
                // A second corrupt verdict ends the loop; otherwise a path that keeps failing
                // would pile up copies without end.
                if (setAsideOnce) {
                    throw std::runtime_error("Preference store " + file.string() +
                                             " is still unreadable after starting afresh (" + attempt.detail + ")");
                }
                conn.close();  // close before moving the files
                const fs::path aside = setAside(file);
                setAsideOnce = true;
                spdlog::warn("Preference store {} was unreadable ({}); moved it aside to {} and started a fresh store",
                             file.string(), attempt.detail, aside.string());
                break;
            }
            case Verdict::Failed:
                throw std::runtime_error("Cannot open preference store " + file.string() + " (" + attempt.detail + ")");
        }
    }
}

// Skips the file checks and the retry loop, since each call creates its own empty database. The
// empty path it stores is what name() shows as ":memory:".
std::unique_ptr<PrefStore> PrefStore::openInMemory() {
    Connection conn;
    int rc = sqlite3_open_v2(":memory:", &conn.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) rc = ensureTable(conn.db);
    if (rc != SQLITE_OK) {
        throw std::runtime_error(std::string("Cannot create an in-memory preference store: ") +
                                 (conn.db ? sqlite3_errmsg(conn.db) : sqlite3_errstr(rc)));
    }
    sqlite3_extended_result_codes(conn.db, 1);
    std::unique_ptr<PrefStore> store(new PrefStore(conn.release(), {}));
    if ((rc = store->stmts_->prepare(store->db_)) != SQLITE_OK) {
        throw std::runtime_error(std::string("Cannot prepare the in-memory preference store: ") +
                                 sqlite3_errmsg(store->db_));
    }
    store->forgetIfWrittenElsewhere();
    return store;
}

namespace {

void logReadError(sqlite3* db, const fs::path& file, std::string_view key, int rc) {
    spdlog::error("Preference store {}: could not read '{}': {} (code {})", file.empty() ? ":memory:" : file.string(),
                  key, sqlite3_errmsg(db), rc);
}

// Gives `absent` in three cases: the read failed, the key has no row, or the row has another type.
// Nothing is converted, so getInt on a key holding the string "5" returns 0.
template <typename T>
T valueOr(const std::optional<PrefValue>* row, T absent) {
    if (row == nullptr || !row->has_value()) return absent;
    const T* v = std::get_if<T>(&**row);
    return v != nullptr ? *v : absent;
}

}  // namespace

// Compares data_version with the number last seen and empties the whole cache when they differ.
// Commits made on this connection do not move the number, so the store's own writes leave the
// cache filled.
void PrefStore::forgetIfWrittenElsewhere() const {
    // A change holds the write lock from its start, so nothing can be written beside it.
    if (inChange_) return;
    StatementUse use{stmts_->dataVersion};
    if (sqlite3_step(use.stmt) == SQLITE_ROW) {
        const std::int64_t version = sqlite3_column_int64(use.stmt, 0);
        if (version == dataVersion_) return;
        dataVersion_ = version;
    } else {
        dataVersion_ = -1;  // unknown: the reads go to the file, which reports what is wrong
    }
    rows_.clear();
}

// A null result means the read failed; it is not cached, so the next call tries again. A pointer
// to an empty Row means there is no usable value, and that answer is cached too. The pointer leads
// into rows_, so use it under the mutex and before anything changes the cache.
const PrefStore::Row* PrefStore::row(std::string_view key) const {
    // Checked before the select: if another process commits between the two, the version has moved
    // by the next call and the row cached here is dropped.
    forgetIfWrittenElsewhere();
    if (const auto found = rows_.find(key); found != rows_.end()) return &found->second;
    ++readsFromFile_;
    StatementUse use{stmts_->select};
    bindText(use.stmt, 1, key);
    const int rc = sqlite3_step(use.stmt);
    Row read;
    if (rc == SQLITE_ROW) {
        read = decodeValue(use.stmt, 0, 1);
    } else if (rc != SQLITE_DONE) {
        logReadError(db_, file_, key, rc);
        return nullptr;
    }
    return &rows_.insert_or_assign(std::string(key), std::move(read)).first->second;
}

// Call only after SQLite accepted the write. An empty Row records a deletion, so later reads of
// that key need no query.
void PrefStore::remember(std::string_view key, Row value) {
    if (inChange_) changedKeys_.emplace_back(key);
    rows_.insert_or_assign(std::string(key), std::move(value));
}

void PrefStore::forget(std::string_view key) {
    if (const auto found = rows_.find(key); found != rows_.end()) rows_.erase(found);
}

// Drops just the keys a change touched; the other cached rows still match the file. A key written
// twice is listed twice, and the second forget finds nothing.
void PrefStore::forgetChangedKeys() {
    for (const std::string& key : changedKeys_) forget(key);
    changedKeys_.clear();
}

// Counts the single-key lookups that missed the cache; list() is not included.
std::uint64_t PrefStore::readsFromFile() const {
    std::lock_guard lock(mutex_);
    return readsFromFile_;
}

std::int32_t PrefStore::getInt(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return valueOr<std::int32_t>(row(key), 0);
}

float PrefStore::getFloat(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return valueOr<float>(row(key), 0.0f);
}

// Returns a copy made under the lock, so later writes cannot alter what the caller holds.
std::string PrefStore::getString(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return valueOr<std::string>(row(key), std::string());
}

// True for a value of whichever type, but false when the read failed or the stored value does not
// fit its type code.
bool PrefStore::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Row* found = row(key);
    return found != nullptr && found->has_value();
}

std::optional<PrefEntry> PrefStore::entry(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Row* found = row(key);
    if (found == nullptr || !found->has_value()) return std::nullopt;
    return PrefEntry{std::string(key), typeOf(**found), valueText(**found)};
}

// Reads from the database each time and neither uses nor fills the cache. Inside a change it also
// shows that change's uncommitted writes, being on the same connection. After an error it returns
// the rows read so far.
std::vector<PrefEntry> PrefStore::list() const {
    std::lock_guard lock(mutex_);
    StatementUse use{stmts_->list};
    std::vector<PrefEntry> entries;
    int rc;
    while ((rc = sqlite3_step(use.stmt)) == SQLITE_ROW) {
        // Rows that cannot be decoded are left out, in line with the single-key reads that treat
        // them as absent.
        if (auto v = decodeValue(use.stmt, 1, 2))
            entries.push_back(PrefEntry{columnText(use.stmt, 0), typeOf(*v), valueText(*v)});
    }
    if (rc != SQLITE_DONE) logReadError(db_, file_, "(list)", rc);
    return entries;
}

std::string PrefStore::name() const { return file_.empty() ? ":memory:" : file_.string(); }

namespace {

WriteFailure failureOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL: return WriteFailure::DiskFull;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return WriteFailure::Busy;
        default: return WriteFailure::Other;
    }
}

// The code a closed gate stands for.
constexpr int kGateClosed = SQLITE_FULL;

}  // namespace

// Asked for writes outside a change. Writes inside one skip it, and transact asks the gate once
// before COMMIT.
bool PrefStore::passesGate(std::string_view what) {
    if (!gate_ || gate_()) return true;
    spdlog::error("Preference store {}: could not write {}: the write gate refused it (a full disk)", name(), what);
    return false;
}

void PrefStore::noteFailure(int rc, std::string_view what, std::string_view key) {
    spdlog::error("Preference store {}: could not {} '{}': {} (code {})", name(), what, key, sqlite3_errmsg(db_), rc);
    // Keeps the first failure, because later writes in the change are refused without reaching
    // SQLite.
    if (inChange_ && changeFailure_ == SQLITE_OK) changeFailure_ = rc;
}

bool PrefStore::write(std::string_view key, PrefValue value) {
    std::lock_guard lock(mutex_);
    if (inChange_ && changeFailure_ != SQLITE_OK) return false;  // the change is lost already
    if (!inChange_ && !passesGate(key)) return false;
    // Set before the statement runs, so it records that a write was tried, whether or not it
    // succeeds.
    changeWrote_ = changeWrote_ || inChange_;
    StatementUse use{stmts_->upsert};
    bindText(use.stmt, 1, key);
    sqlite3_bind_int(use.stmt, 2, typeCode(typeOf(value)));
    switch (typeOf(value)) {
        case PrefType::Int: sqlite3_bind_int64(use.stmt, 3, std::get<std::int32_t>(value)); break;
        // float -> double is exact, so the REAL column gives back the same 32-bit float.
        case PrefType::Float: sqlite3_bind_double(use.stmt, 3, static_cast<double>(std::get<float>(value))); break;
        case PrefType::String: bindText(use.stmt, 3, std::get<std::string>(value)); break;
    }
    const int rc = sqlite3_step(use.stmt);
    if (rc == SQLITE_DONE) {
        // Inside a change this makes the new value visible to the change's own reads before it is
        // committed.
        remember(key, std::move(value));
        return true;
    }
    forget(key);  // read again from the file, which kept the last stored value
    noteFailure(rc, std::string("write ") + std::string(prefTypeName(typeOf(value))), key);
    return false;
}

bool PrefStore::setInt(std::string_view key, std::int32_t v) { return write(key, v); }
bool PrefStore::setFloat(std::string_view key, float v) { return write(key, v); }
bool PrefStore::setString(std::string_view key, std::string_view v) { return write(key, std::string(v)); }

bool PrefStore::deleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (inChange_ && changeFailure_ != SQLITE_OK) return false;
    if (!inChange_ && !passesGate(key)) return false;
    changeWrote_ = changeWrote_ || inChange_;
    StatementUse use{stmts_->remove};
    bindText(use.stmt, 1, key);
    const int rc = sqlite3_step(use.stmt);
    // Deleting a key that has no row also ends in SQLITE_DONE, so it counts as success.
    if (rc == SQLITE_DONE) {
        remember(key, std::nullopt);
        return true;
    }
    forget(key);
    noteFailure(rc, "delete", key);
    return false;
}

// An empty function removes the gate. The gate is called with the store's mutex held, so a slow
// one holds up other threads.
void PrefStore::setWriteGate(std::function<bool()> gate) {
    std::lock_guard lock(mutex_);
    gate_ = std::move(gate);
}

// Runs `change` under the write lock and commits only if it returns true and no write failed. The
// mutex is held throughout, so other threads using the store wait until the callback ends.
TransactResult PrefStore::transact(const std::function<bool(PrefTransaction&)>& change) {
    using Outcome = TransactResult::Outcome;
    std::lock_guard lock(mutex_);
    // The mutex lets the same thread in again, so only this flag catches a change started from
    // within a change.
    if (inChange_) throw std::logic_error("preference store changes do not nest");
    const auto rollBack = [&] {
        // Autocommit is on when no transaction is open, as after a failed BEGIN or when SQLite has
        // already rolled back by itself; ROLLBACK would then be an error.
        if (sqlite3_get_autocommit(db_) == 0) run(db_, "ROLLBACK");
        forgetChangedKeys();  // what the change wrote is not in the file
    };
    const auto failed = [&](int rc, const char* step, const char* detail = nullptr) {
        // Logged before rolling back, since the ROLLBACK would replace the connection's error
        // message.
        spdlog::error("Preference store {}: a change was not saved ({}): {} (code {})", name(), step,
                      detail != nullptr ? detail : sqlite3_errmsg(db_), rc);
        rollBack();
        return TransactResult{Outcome::Failed, failureOf(rc)};
    };
    // IMMEDIATE takes the write lock now, waiting up to the busy timeout, so the change's reads are
    // of the state it commits over.
    int rc = run(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return failed(rc, "begin");
    forgetIfWrittenElsewhere();  // another process may have written just before the lock was taken
    // Set after the version check above, which returns at once while this flag is on.
    inChange_ = true;
    changeWrote_ = false;
    changeFailure_ = SQLITE_OK;
    changedKeys_.clear();
    bool keep = false;
    try {
        PrefTransaction txn(*this);
        keep = change(txn);
    } catch (...) {
        // Cleared before the exception travels on; left set, it would make each later transact
        // throw and would switch off the version check.
        inChange_ = false;
        rollBack();
        throw;
    }
    inChange_ = false;
    // Tested before changeFailure_, so a callback that returns false is reported as Declined even
    // if one of its writes failed.
    if (!keep) {
        rollBack();
        return TransactResult{Outcome::Declined, WriteFailure::None};
    }
    if (changeFailure_ != SQLITE_OK) return failed(changeFailure_, "write");
    // A change that only read has nothing to bring to the file.
    if (changeWrote_ && gate_ && !gate_()) return failed(kGateClosed, "commit", "the write gate refused it (a full disk)");
    // A failed COMMIT can leave the transaction open, so it too goes through failed, which rolls
    // back.
    if ((rc = run(db_, "COMMIT")) != SQLITE_OK) return failed(rc, "commit");
    // The cached values now match the file and stay; only the list kept for a rollback is dropped.
    changedKeys_.clear();
    return TransactResult{Outcome::Committed, WriteFailure::None};
}

// These calls go through the store's public methods, so reads see the change's own earlier writes.
std::int32_t PrefTransaction::getInt(std::string_view key) const { return store_.getInt(key); }
float PrefTransaction::getFloat(std::string_view key) const { return store_.getFloat(key); }
std::string PrefTransaction::getString(std::string_view key) const { return store_.getString(key); }
bool PrefTransaction::hasKey(std::string_view key) const { return store_.hasKey(key); }
// The setters drop the store's bool result. A failure is not lost: noteFailure recorded it, and
// transact then returns Failed instead of committing.
void PrefTransaction::setInt(std::string_view key, std::int32_t v) { store_.setInt(key, v); }
void PrefTransaction::setFloat(std::string_view key, float v) { store_.setFloat(key, v); }
void PrefTransaction::setString(std::string_view key, std::string_view v) { store_.setString(key, v); }
void PrefTransaction::deleteKey(std::string_view key) { store_.deleteKey(key); }

const fs::path& PrefStore::path() const { return file_; }

}  // namespace eng
