/*
 * Checks that a preference store gives back what was put in, shares its file with other
 * connections, and survives damage, locks and a full disk; it also covers the lock on a data
 * directory and the text command that edits a store. RawDb plays the other process: it edits rows
 * or holds a lock while a PrefStore works on the same file. Tests that touch the disk use their
 * own TempDir, so only the constant value tables are shared. A LogCapture has to exist before the
 * call whose messages it checks. Forked children report through their exit code, which the parent
 * asserts.
 */
#include "engine/prefs/InstanceLock.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "engine/prefs/PrefsCommand.hpp"
#include "tests/support/PrefsTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <regex>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using eng::PrefEntry;
using eng::PrefStore;
using eng::PrefType;
using longshot::test::LogCapture;
using longshot::test::TempDir;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Binary mode keeps every byte, so damaged databases can be compared exactly. A file that cannot
// be opened yields an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream is flushed and closed when the function returns, so a
// store may open the file straight afterwards.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The files in `dir` whose names begin with `prefix`, sorted.
std::vector<std::string> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // Searching backwards from position 0 can match only at the start of the name, which makes
        // this a prefix test.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    // Directory order is unspecified. Sorting also puts a name ahead of any longer name that
    // extends it, so a set-aside database comes before its own "-wal" companion and callers can
    // take element 0 as the database.
    std::sort(names.begin(), names.end());
    return names;
}

// A second, raw connection to a store file, as another process would hold it.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~RawDb() { sqlite3_close(db); }
    // Runs one or more statements separated by semicolons and stops at the first that fails. A
    // lock taken by BEGIN stays with this connection after the call returns, which the locking
    // tests depend on.
    void exec(const std::string& sql) {
        char* msg = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
            // The text is copied first because msg belongs to SQLite and is gone after
            // sqlite3_free.
            std::string text = msg ? msg : "?";
            sqlite3_free(msg);
            throw std::runtime_error(sql + ": " + text);
        }
    }
    // Returns the first column of the first row as text, or an empty string if there is no row.
    // The column must not be NULL. The text is copied before finalize, which ends the life of
    // SQLite's pointer.
    std::string scalar(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
        std::string out;
        if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    }
};

// Comparing bit patterns tells -0.0f from 0.0f, which == treats as equal.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Grows line by line to at least 200,000 bytes, more than the largest SQLite page (65,536), so the
// value has to span several pages with line breaks and four-byte characters inside it.
const std::string kLongText = [] {
    std::string s;
    for (int i = 0; s.size() < 200'000; ++i) s += "line " + std::to_string(i) + " \xF0\x9F\x8E\xAF\n";
    return s;
}();

// kLongText must stay defined above this list. Globals in one file are initialised in order, and
// the list copies the string while it is being built.
const std::vector<std::string> kTrickyStrings = {
    "",
    "plain",
    "with 'single' and \"double\" quotes",
    "line one\nline two\r\nline three",
    "tab\there and a backslash \\ and percent %s and braces {}",
    "'); DROP TABLE prefs; --",
    "\xF0\x9F\x8E\xAF sniper \xF0\x9F\x92\xA5 emoji, \xC3\xA9t\xC3\xA9, \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
    "   leading and trailing spaces   ",
    kLongText,
};

const std::vector<std::int32_t> kInts = {0, 1, -1, 1500, std::numeric_limits<std::int32_t>::max(),
                                         std::numeric_limits<std::int32_t>::min()};

// Covers signed zero, the smallest normal and subnormal values, both ends of the range and both
// infinities. NaN is handled apart because it is checked with isnan, not bit for bit.
const std::vector<float> kFloats = {0.0f,
                                    -0.0f,
                                    0.1f,
                                    0.5f,
                                    -86400.25f,
                                    3.14159274f,
                                    std::numeric_limits<float>::min(),
                                    std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::lowest(),
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity()};

// Keys are a prefix plus the position in the table, so "int3" holds 1500. expectAllValues rebuilds
// the same names, so the two functions must change together.
void writeAllValues(PrefStore& store) {
    for (std::size_t i = 0; i < kInts.size(); ++i) store.setInt("int" + std::to_string(i), kInts[i]);
    for (std::size_t i = 0; i < kFloats.size(); ++i) store.setFloat("float" + std::to_string(i), kFloats[i]);
    for (std::size_t i = 0; i < kTrickyStrings.size(); ++i) store.setString("str" + std::to_string(i), kTrickyStrings[i]);
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // Keys are text too.
    store.setString(std::string_view{}, "empty key");  // a null data() pointer is the empty key ""
    store.setString("key with spaces 'and quotes'", "k1");
    store.setString("\xF0\x9F\x8E\xAF", "k2");
}

void expectAllValues(const PrefStore& store) {
    for (std::size_t i = 0; i < kInts.size(); ++i) EXPECT_EQ(store.getInt("int" + std::to_string(i)), kInts[i]) << i;
    for (std::size_t i = 0; i < kFloats.size(); ++i) {
        // Bit for bit: keeps the sign of -0.0 and every last bit of the mantissa.
        EXPECT_EQ(bits(store.getFloat("float" + std::to_string(i))), bits(kFloats[i])) << i << ": " << kFloats[i];
    }
    for (std::size_t i = 0; i < kTrickyStrings.size(); ++i) {
        EXPECT_EQ(store.getString("str" + std::to_string(i)), kTrickyStrings[i]) << i;
    }
    EXPECT_TRUE(std::isnan(store.getFloat("nan")));
    EXPECT_EQ(store.getString(""), "empty key");
    EXPECT_EQ(store.getString("key with spaces 'and quotes'"), "k1");
    EXPECT_EQ(store.getString("\xF0\x9F\x8E\xAF"), "k2");
    EXPECT_TRUE(store.hasKey("str0")) << "an empty string is a stored value, not an absent key";
}

// --- values -------------------------------------------------------------------------------------

TEST(PrefStoreValues, EveryTypeRoundTripsInMemoryOnDiskAndAcrossReopen) {
    auto memory = PrefStore::openInMemory();
    writeAllValues(*memory);
    expectAllValues(*memory);
    EXPECT_TRUE(memory->path().empty());

    TempDir dir;
    const fs::path file = dir / "nested/deeper/prefs.db";  // parent directories are created
    {
        // The inner block closes this store before the file is opened again, so the later checks
        // rest on what reached the disk.
        auto store = PrefStore::open(file);
        EXPECT_EQ(store->path(), file);
        writeAllValues(*store);
        expectAllValues(*store);
    }
    auto reopened = PrefStore::open(file);
    expectAllValues(*reopened);
    // Entries carry their values as text, so the two stores can be compared whole, the NaN entry
    // included, which would differ from itself as a float.
    EXPECT_EQ(reopened->list(), memory->list());
}

TEST(PrefStoreValues, AbsentKeysReadAsTheAbsentValueOfEachType) {
    auto store = PrefStore::openInMemory();
    EXPECT_EQ(store->getInt("total_cash"), 0);
    // A plain == would let -0.0f pass as the absent value.
    EXPECT_EQ(bits(store->getFloat("sens")), bits(0.0f));
    EXPECT_EQ(store->getString("GameStatus"), "");
    EXPECT_FALSE(store->hasKey("GameStatus"));
    EXPECT_EQ(store->entry("GameStatus"), std::nullopt);
    EXPECT_THAT(store->list(), IsEmpty());
}

TEST(PrefStoreValues, AWriteReplacesAValueOfAnyTypeAndOtherTypesReadAsAbsent) {
    struct Case {
        std::function<void(PrefStore&)> write;
        PrefEntry expected;
    };
    const std::vector<Case> cases = {
        {[](PrefStore& s) { s.setInt("k", -42); }, {"k", PrefType::Int, "-42"}},
        {[](PrefStore& s) { s.setFloat("k", 2.5f); }, {"k", PrefType::Float, "2.5"}},
        {[](PrefStore& s) { s.setString("k", "42"); }, {"k", PrefType::String, "42"}},
    };
    // Runs all nine ordered pairs, including a type written over itself, with a new store for each
    // pair.
    for (const Case& first : cases) {
        for (const Case& second : cases) {
            auto store = PrefStore::openInMemory();
            first.write(*store);
            second.write(*store);
            const PrefEntry& e = second.expected;
            SCOPED_TRACE(std::string(eng::prefTypeName(first.expected.type)) + " then " +
                         std::string(eng::prefTypeName(e.type)));
            // A list of exactly one entry shows that the second write replaced the first and did
            // not add a row of another type beside it.
            EXPECT_EQ(store->list(), std::vector<PrefEntry>{e});
            // Reads do not convert between types: the string "42" read as an int gives 0, not 42.
            EXPECT_EQ(store->getInt("k"), e.type == PrefType::Int ? -42 : 0);
            EXPECT_EQ(store->getFloat("k"), e.type == PrefType::Float ? 2.5f : 0.0f);
            EXPECT_EQ(store->getString("k"), e.type == PrefType::String ? "42" : "");
        }
    }
}

TEST(PrefStoreValues, DeleteRemovesOnlyItsKeyAndDeletingAnAbsentKeyIsHarmless) {
    auto store = PrefStore::openInMemory();
    store->setInt("CashReward", 250);
    store->setString("GameStatus", "GameUp");
    store->deleteKey("CashReward");
    // The first call removed the key, so this one already deletes something absent.
    store->deleteKey("CashReward");
    store->deleteKey("never-there");
    EXPECT_FALSE(store->hasKey("CashReward"));
    EXPECT_EQ(store->getInt("CashReward"), 0);
    EXPECT_TRUE(store->hasKey("GameStatus"));
    EXPECT_EQ(store->getString("GameStatus"), "GameUp");
}

TEST(PrefStoreValues, ListIsSortedByKeyBytesWithValuesAsText) {
    auto store = PrefStore::openInMemory();
    store->setString("b", "x");
    store->setFloat("a", 0.1f);
    store->setInt("B", -5);
    store->setInt("10", 1);
    store->setInt("9", 2);
    store->setString("\xC3\xA9", "accent sorts after ASCII");
    store->setFloat("A", 1e30f);
    // Order follows the bytes of the key, not numbers or letters: "10" comes before "9" because
    // '1' is less than '9', capitals come before small letters, and the accented key starts with
    // byte 0xC3, above all ASCII. Floats appear in short form, 0.1 and not the longer decimal
    // expansion of the stored float.
    const std::vector<PrefEntry> expected = {
        {"10", PrefType::Int, "1"},      {"9", PrefType::Int, "2"},   {"A", PrefType::Float, "1e+30"},
        {"B", PrefType::Int, "-5"},      {"a", PrefType::Float, "0.1"}, {"b", PrefType::String, "x"},
        {"\xC3\xA9", PrefType::String, "accent sorts after ASCII"},
    };
    EXPECT_EQ(store->list(), expected);
    EXPECT_EQ(store->entry("a"), (PrefEntry{"a", PrefType::Float, "0.1"}));
}

// --- the file -----------------------------------------------------------------------------------

TEST(PrefStoreFile, IsInWalModeAndASecondConnectionReadsAndWritesBesideTheFirst) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    auto game = PrefStore::open(file);
    game->setInt("total_cash", 1500);
    {
        // WAL mode is recorded in the database file, so an unrelated connection can ask for it.
        RawDb raw(file);
        EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
    }
    auto command = PrefStore::open(file);  // what `longshot prefs` does while the game runs
    EXPECT_EQ(command->getInt("total_cash"), 1500);
    command->setInt("total_cash", 99);
    EXPECT_EQ(game->getInt("total_cash"), 99);
    game->setString("GameStatus", "NONE");
    EXPECT_EQ(command->getString("GameStatus"), "NONE");
}

// Reads are answered from memory until another connection writes; then the next read sees its write.
TEST(PrefStoreFile, ReadsComeFromMemoryUntilAnotherConnectionWritesAndThenSeeTheWrite) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    auto game = PrefStore::open(file);
    game->setInt("total_cash", 1500);
    game->setString("GameStatus", "NONE");
    // This lookup comes before the counter is noted, so whatever it costs is not charged to the
    // loop below.
    EXPECT_FALSE(game->hasKey("Timer"));
    const std::uint64_t before = game->readsFromFile();
    // That makes 200 lookups, 50 of them for a key that does not exist. Absence has to be answered
    // from memory as well, or the counter would move.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(game->getInt("total_cash"), 1500);
        EXPECT_EQ(game->getString("GameStatus"), "NONE");
        EXPECT_EQ(game->entry("total_cash"), (PrefEntry{"total_cash", PrefType::Int, "1500"}));
        EXPECT_FALSE(game->hasKey("Timer"));
    }
    game->setInt("total_cash", 1400);  // its own writes need no read either
    EXPECT_EQ(game->getInt("total_cash"), 1400);
    EXPECT_EQ(game->readsFromFile(), before) << "no read went to the file while nothing else wrote";

    // `longshot prefs set` beside the running game, and a hand edit in the sqlite3 shell.
    auto command = PrefStore::open(file);
    std::ostringstream out, err;
    ASSERT_EQ(eng::runPrefsCommand(*command, {"set", "total_cash", "int", "99"}, out, err), 0) << err.str();
    // The 1 in the type column marks a float, which is why getFloat finds the row below. Together
    // with the command above, this gives the game's store an update, an insertion and a deletion
    // to notice.
    RawDb(file).exec("INSERT INTO prefs VALUES ('Timer', 1, 2.5); DELETE FROM prefs WHERE key = 'GameStatus'");
    EXPECT_EQ(game->getInt("total_cash"), 99);
    EXPECT_EQ(game->getFloat("Timer"), 2.5f);
    EXPECT_FALSE(game->hasKey("GameStatus"));
    EXPECT_GT(game->readsFromFile(), before);

    // A change reads what was written outside just before it took the lock: nothing is lost.
    EXPECT_EQ(game->getInt("total_cash"), 99);
    // The game's store has just read 99. If its change worked from that value, the result would be
    // 99 - 500 = -401; reading afresh under the lock gives 600 - 500 = 100.
    command->setInt("total_cash", 600);
    const auto spend = [](eng::PrefTransaction& t) {
        t.setInt("total_cash", t.getInt("total_cash") - 500);
        return true;
    };
    EXPECT_TRUE(game->transact(spend).committed());
    EXPECT_EQ(command->getInt("total_cash"), 100);
    // What a declined change wrote is forgotten with it.
    EXPECT_EQ(game->transact([&](eng::PrefTransaction& t) {
                  spend(t);
                  return false;
              }).outcome,
              eng::TransactResult::Outcome::Declined);
    EXPECT_EQ(game->getInt("total_cash"), 100);
}

// Builds a store with enough rows to span many pages, closed cleanly so that the WAL is folded in.
void makeFullStore(const fs::path& file) {
    auto store = PrefStore::open(file);
    // 2000 values of 40 bytes make at least 80,000 bytes, so the half cut off and the byte range
    // overwritten by the fixtures below both fall on stored data.
    for (int i = 0; i < 2000; ++i) store->setString("key" + std::to_string(i), std::string(40, 'v'));
}

TEST(PrefStoreFile, AnUnreadableFileIsSetAsideUnderADatedNameAndAFreshStoreStarts) {
    struct Fixture {
        const char* name;
        // Prepares the file at the given path before a store opens it.
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Fixture> fixtures = {
        {"garbage", [](const fs::path& f) {
             std::string junk;
             // The first byte is (0 * 131 + 7) % 251 = 7, while a SQLite file begins with the
             // letter 'S', so the header already fails to match.
             for (int i = 0; i < 8192; ++i) junk += static_cast<char>((i * 131 + 7) % 251);
             writeFile(f, junk);
             // A leftover WAL beside the bad file must not stay where the fresh database could
             // pick it up.
             writeFile(fs::path(f.native() + "-wal"), "stale wal of the garbage file");
         }},
        {"truncated", [](const fs::path& f) {
             makeFullStore(f);
             // The start of the file, with its valid header, survives the cut, so the loss has to
             // be noticed from the missing pages.
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"garbled pages", [](const fs::path& f) {
             makeFullStore(f);
             std::string bytes = readFile(f);
             // Overwrites bytes 8200 to 11199 and leaves the header intact, so the file still
             // looks like a database at first sight. The size check keeps the loop inside a
             // shorter file.
             for (std::size_t i = 8200; i < 11200 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37);
             writeFile(f, bytes);
         }},
        {"a database of some other program", [](const fs::path& f) {
             RawDb raw(f);
             // The table has the expected name but other columns, so looking for a table called
             // prefs is not enough to accept the file.
             raw.exec("CREATE TABLE prefs (name TEXT, data BLOB)");
         }},
    };
    // regex_match must consume the whole name, so a "-wal" companion or any added suffix would not
    // pass as the database's own dated name.
    const std::regex asideName(R"(prefs\.db\.corrupt-\d{8}-\d{6})");
    for (const Fixture& fx : fixtures) {
        SCOPED_TRACE(fx.name);
        TempDir dir;
        const fs::path file = dir / "prefs.db";
        fx.make(file);
        // Taken before the open, which moves the file away from this path.
        const std::string corruptBytes = readFile(file);

        LogCapture log;
        auto store = PrefStore::open(file);

        const auto aside = filesStartingWith(dir.path(), "prefs.db.corrupt-");
        // Companions such as "-wal" share the prefix and are counted here, so more than one match
        // is allowed.
        ASSERT_GE(aside.size(), 1u);
        EXPECT_TRUE(std::regex_match(aside[0], asideName)) << aside[0];
        EXPECT_EQ(readFile(dir / aside[0]), corruptBytes) << "the unreadable file is kept as it was";
        if (std::string(fx.name) == "garbage") {
            EXPECT_EQ(readFile(dir / (aside[0] + "-wal")), "stale wal of the garbage file") << "companions move with it";
        }
        EXPECT_THAT(log.text(), HasSubstr("[warning]"));
        // The warning has to give the new path, so that the user can find the old data.
        EXPECT_THAT(log.text(), HasSubstr((dir / aside[0]).string()));

        EXPECT_THAT(store->list(), IsEmpty());
        store->setInt("total_cash", 1500);
        // Closes the store first, so the value checked next is read through a new connection to
        // the file.
        store.reset();
        EXPECT_EQ(PrefStore::open(file)->getInt("total_cash"), 1500);
    }
}

TEST(PrefStoreFile, ASecondSetAsideInTheSameSecondKeepsTheFirst) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    LogCapture log;
    // The two files differ in their letter, so the surviving contents show whether one replaced
    // the other. Neither is a SQLite database.
    writeFile(file, std::string(4096, 'A'));
    PrefStore::open(file).reset();
    // Overwrites the fresh store that the first open left behind, so the second open has something
    // to set aside under what is normally the same timestamp.
    writeFile(file, std::string(4096, 'B'));
    PrefStore::open(file).reset();
    const auto aside = filesStartingWith(dir.path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {readFile(dir / aside[0]), readFile(dir / aside[1])};
    // Which of the two names holds which content is not part of the check, so the contents are put
    // in a fixed order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(4096, 'A'), std::string(4096, 'B')}));
}

TEST(PrefStoreFile, ALockedDatabaseIsNeverSetAside) {
    struct Holder {
        const char* name;
        const char* setup;  // makes the database file and its prefs table
        const char* hold;   // then takes and keeps the lock
    };
    // The row must suit the store's own layout, with type 0 for an int, because the end of the
    // loop reads it back with getInt.
    const char* schema = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                         "INSERT INTO prefs VALUES ('total_cash', 0, 1500);";
    // With a rollback journal, BEGIN EXCLUSIVE is enough to shut out readers. In WAL mode it still
    // lets them in, so the second holder also needs the exclusive locking mode to keep the store
    // from opening the file.
    const std::vector<Holder> holders = {
        {"exclusive transaction, rollback journal", "PRAGMA journal_mode = DELETE;", "BEGIN EXCLUSIVE; SELECT * FROM prefs;"},
        {"exclusive locking mode, WAL", "PRAGMA journal_mode = WAL;",
         "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 1500;"},
    };
    for (const Holder& h : holders) {
        SCOPED_TRACE(h.name);
        TempDir dir;
        const fs::path file = dir / "prefs.db";
        // Held by pointer so that the lock can be dropped in the middle of the test by destroying
        // the connection.
        auto other = std::make_unique<RawDb>(file);
        other->exec(std::string(h.setup) + schema);
        other->exec(h.hold);

        LogCapture log;
        try {
            PrefStore::open(file, std::chrono::milliseconds{150});
            // Reached only if open returned, which would mean the lock went unnoticed.
            ADD_FAILURE() << "opened a database that another connection holds exclusively";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("locked"));
            EXPECT_THAT(e.what(), HasSubstr(file.string()));
        }
        EXPECT_THAT(filesStartingWith(dir.path(), "prefs.db.corrupt"), IsEmpty());
        EXPECT_THAT(log.text(), ::testing::Not(HasSubstr("moved it aside")));

        other.reset();  // the other process lets go
        // The same file opens once the lock is gone and still has its row, so the refused attempt
        // changed nothing.
        EXPECT_EQ(PrefStore::open(file)->getInt("total_cash"), 1500);
    }
}

TEST(PrefStoreFile, AWriteBlockedByAnotherWriterIsLoggedAndReadsGoOn) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    auto store = PrefStore::open(file, std::chrono::milliseconds{100});
    store->setInt("total_gold", 100);

    RawDb other(file);
    // Takes the write lock but leaves WAL readers free. The 7 stays invisible to other connections
    // until COMMIT.
    other.exec("BEGIN IMMEDIATE; UPDATE prefs SET value = 7 WHERE key = 'total_gold';");
    {
        LogCapture log;
        store->setInt("total_gold", 5);
        store->setString("GameStatus", "GameUp");
        EXPECT_THAT(log.text(), HasSubstr("[error]"));
        EXPECT_THAT(log.text(), HasSubstr("total_gold"));
        EXPECT_EQ(store->getInt("total_gold"), 100) << "the failed write left the last committed value";
        EXPECT_FALSE(store->hasKey("GameStatus"));
    }
    other.exec("COMMIT");
    store->setString("GameStatus", "GameUp");
    EXPECT_EQ(store->getString("GameStatus"), "GameUp");
    // The other writer's 7 now shows. The refused 5 was dropped, not kept for a later retry.
    EXPECT_EQ(store->getInt("total_gold"), 7);
}

TEST(PrefStoreFile, AFullDiskFailsTheWriteWithAnErrorAndKeepsEarlierValues) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // The file size limit applies to the whole process, so the full disk happens in a child.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int code = 0;
        {
            // Opening and the first write happen before the limit is set, so they cannot fail
            // because of it.
            auto store = PrefStore::open(file);
            store->setInt("before", 1);
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            // Soft and hard limits are both 524,288 bytes for a single file. The loop offers 20 *
            // 102,400 = 2,048,000 bytes, more than the database and its WAL could hold together
            // under that limit, so some write must fail.
            const rlimit limit{512 * 1024, 512 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            LogCapture log;
            const std::string big(100 * 1024, 'x');
            // The index of the last string that could be found after its write; -1 means none was
            // stored.
            int lastStored = -1;
            for (int i = 0; i < 20; ++i) {
                store->setString("big" + std::to_string(i), big);
                if (store->hasKey("big" + std::to_string(i))) lastStored = i;
            }
            // Each check sets its own bit, so one exit code can report several failures: 5 means
            // no error was logged and the early value was lost.
            if (log.text().find("[error]") == std::string::npos) code |= 1;
            if (lastStored >= 19) code |= 2;  // the limit never bit
            if (store->getInt("before") != 1) code |= 4;
            if (lastStored >= 0 && store->getString("big0") != big) code |= 8;
        }
        // Leaves the child without running the rest of the test program or its exit handlers. The
        // block above has already closed the store.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself, so a death by signal stops
    // the test here.
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bits: 1 no error logged, 2 never failed, 4 lost a value, 8 damaged a value";
    // The limit applied to the child alone, so the parent can reopen the file normally and check
    // what reached the disk.
    EXPECT_EQ(PrefStore::open(file)->getInt("before"), 1);
}

TEST(PrefStoreFile, OpenThrowsWithoutTouchingAPathItCannotUse) {
    TempDir dir;
    fs::create_directories(dir / "prefs.db");  // a directory where the file should be
    EXPECT_THROW(PrefStore::open(dir / "prefs.db"), std::runtime_error);
    // The directory must still be in place: only a file that can be read and proves unusable is a
    // case for setting aside.
    EXPECT_TRUE(fs::is_directory(dir / "prefs.db"));
    EXPECT_THAT(filesStartingWith(dir.path(), "prefs.db.corrupt"), IsEmpty());

    writeFile(dir / "not-a-dir", "x");
    // A regular file stands where a parent directory is needed, so the missing directories cannot
    // be created.
    EXPECT_THROW(PrefStore::open(dir / "not-a-dir" / "prefs.db"), std::runtime_error);
}

// --- instance lock ------------------------------------------------------------------------------

TEST(InstanceLock, OneHolderPerDataDirectoryUntilReleased) {
    TempDir dir;
    const fs::path data = dir / "data";  // created on demand
    auto first = eng::InstanceLock::tryAcquire(data);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->path(), data / "longshot.lock");
    // The lock holds even against its own process, so a second attempt here is refused just like
    // one from outside.
    EXPECT_FALSE(eng::InstanceLock::tryAcquire(data).has_value());

    // Another process is refused too.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The codes are turned round on purpose: 0 means the child was refused, which is the wanted
    // result.
    if (child == 0) _exit(eng::InstanceLock::tryAcquire(data).has_value() ? 1 : 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second process acquired the lock";

    // Moving the lock keeps it held; only the end of its last owner lets go.
    eng::InstanceLock moved = std::move(*first);
    // Destroys the object that was moved from. It no longer owns the lock and must not release it.
    first.reset();
    EXPECT_FALSE(eng::InstanceLock::tryAcquire(data).has_value());
    { [[maybe_unused]] eng::InstanceLock gone = std::move(moved); }
    EXPECT_TRUE(eng::InstanceLock::tryAcquire(data).has_value());

    // Other directories are independent.
    auto a = eng::InstanceLock::tryAcquire(dir / "a");
    auto b = eng::InstanceLock::tryAcquire(dir / "b");
    EXPECT_TRUE(a && b);
}

TEST(InstanceLock, AnUnusableDirectoryThrowsRatherThanLookingBusy) {
    TempDir dir;
    writeFile(dir / "file", "x");
    // An empty result means that someone else holds the lock. A path that cannot be used is a
    // different condition, so it is reported by an exception and cannot be mistaken for a running
    // instance.
    EXPECT_THROW(eng::InstanceLock::tryAcquire(dir / "file"), std::system_error);
}

// --- the prefs command --------------------------------------------------------------------------

struct CommandResult {
    int code;
    std::string out;
    std::string err;
};

// Keeps the two output streams apart, so a test can tell a printed value from a complaint.
CommandResult runCommand(PrefStore& store, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = eng::runPrefsCommand(store, args, out, err);
    return {code, out.str(), err.str()};
}

TEST(PrefsCommand, VerbsTable) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out;  // exact standard output
        bool errLine;     // exactly one line on standard error
    };
    // The rows run in order on one store, so a get depends on the sets before it. Code 0 means
    // done, 1 that the key is absent, 2 that the arguments are malformed. Further words of a
    // string are joined by one space, while an int takes exactly one word. 2147483648 is one above
    // the largest int and 1e99 is beyond a float, so both are refused. Deleting an absent key
    // still counts as done.
    const std::vector<Case> cases = {
        {{"get", "absent"}, 1, "", false},
        {{"set", "total_cash", "int", "-250"}, 0, "", false},
        {{"get", "total_cash"}, 0, "-250\n", false},
        {{"set", "LoginDayTime", "string", "01/02/2024", "13:04:05"}, 0, "", false},
        {{"get", "LoginDayTime"}, 0, "01/02/2024 13:04:05\n", false},
        {{"set", "quoted", "string", "two  spaces kept when quoted"}, 0, "", false},
        {{"get", "quoted"}, 0, "two  spaces kept when quoted\n", false},
        {{"set", "empty", "string", ""}, 0, "", false},
        {{"get", "empty"}, 0, "\n", false},
        {{"set", "sens", "float", "0.1"}, 0, "", false},
        {{"get", "sens"}, 0, "0.1\n", false},
        {{"set", "sens", "float", "-1e-3"}, 0, "", false},
        {{"get", "sens"}, 0, "-0.001\n", false},
        {{"set", "max", "int", "2147483647"}, 0, "", false},
        {{"set", "min", "int", "-2147483648"}, 0, "", false},
        {{"get", "min"}, 0, "-2147483648\n", false},
        {{"set", "x", "int", "2147483648"}, 2, "", true},
        {{"set", "x", "int", "12abc"}, 2, "", true},
        {{"set", "x", "int", "1.5"}, 2, "", true},
        {{"set", "x", "int", ""}, 2, "", true},
        {{"set", "x", "int", "1", "2"}, 2, "", true},
        {{"set", "x", "float", "fast"}, 2, "", true},
        {{"set", "x", "float", "1e99"}, 2, "", true},
        {{"set", "x", "bool", "1"}, 2, "", true},
        {{"set", "x", "int"}, 2, "", true},
        {{"get", "x"}, 1, "", false},  // none of the malformed sets wrote anything
        {{"delete", "max"}, 0, "", false},
        {{"get", "max"}, 1, "", false},
        {{"delete", "never-there"}, 0, "", false},
        {{"get"}, 2, "", true},
        {{"fetch", "x"}, 2, "", true},
        {{}, 2, "", true},
    };
    auto store = PrefStore::openInMemory();
    for (const Case& c : cases) {
        std::string joined;
        // Brackets keep empty arguments visible in a failure message: [set][empty][string][].
        for (const auto& a : c.args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        const CommandResult r = runCommand(*store, c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, c.out);
        if (c.errLine) {
            // One line break in total, and the next check finds it at the end, so the message is a
            // single complete line.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_EQ(r.err.back(), '\n');
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
}

TEST(PrefsCommand, ListPrintsKeyTypeValueLinesAndEscapesLineBreaks) {
    auto store = PrefStore::openInMemory();
    store->setString("GameStatus", "GameUp");
    store->setInt("total_cash", 1500);
    store->setFloat("sens", 0.5f);
    store->setString("note", "two\nlines\tand a \\");
    const CommandResult r = runCommand(*store, {"list"});
    EXPECT_EQ(r.code, 0);
    // Tabs separate the fields and line breaks separate the entries, so both are escaped inside a
    // value. The backslash is doubled so that an escape can be told from the same characters in
    // the text. "GameStatus" comes first because capitals sort before small letters.
    EXPECT_EQ(r.out,
              "GameStatus\tstring\tGameUp\n"
              "note\tstring\ttwo\\nlines\\tand a \\\\\n"
              "sens\tfloat\t0.5\n"
              "total_cash\tint\t1500\n");
    // `get` prints the value as it is.
    EXPECT_EQ(runCommand(*store, {"get", "note"}).out, "two\nlines\tand a \\\n");
}

TEST(PrefsCommand, ASetTheStoreRefusesExitsWithThree) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    auto store = PrefStore::open(file, std::chrono::milliseconds{50});
    store->setInt("total_cash", 1);
    RawDb other(file);
    // The open transaction keeps the write lock to the end of the test, so the command's write
    // runs into the 50 ms timeout.
    other.exec("BEGIN IMMEDIATE; UPDATE prefs SET value = 2;");
    LogCapture log;
    const CommandResult r = runCommand(*store, {"set", "total_cash", "int", "5"});
    // 3 sets a refusal by the store apart from 2, malformed arguments: the same command could
    // succeed later.
    EXPECT_EQ(r.code, 3);
    EXPECT_THAT(r.err, HasSubstr("total_cash"));
}

}  // namespace

