// One change of several keys is kept whole or not at all; a busy or full store says so.
#include "engine/prefs/PrefStore.hpp"
#include "tests/support/PrefsTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

namespace {
namespace fs = std::filesystem;
using eng::PrefStore;
using eng::PrefTransaction;
using eng::WriteFailure;
using Outcome = eng::TransactResult::Outcome;
using longshot::test::LogCapture;
using longshot::test::TempDir;
using ::testing::HasSubstr;

// Works on a short-lived connection of its own, so a test can plant tables and rows that the
// store's setters would not write. The message is freed and the connection closed before rc is
// examined, so the throw leaves neither behind.
void sql(const fs::path& file, const std::string& text) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &msg);
    sqlite3_free(msg);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("sql failed: " + text);
}

// A purchase: 500 cash out, the gun in, as one change.
bool buyMp5(PrefTransaction& t) {
    const int cash = t.getInt("total_cash");
    // This return comes before the first write, so a declined purchase has nothing to undo.
    if (cash < 500) return false;
    t.setInt("total_cash", cash - 500);
    t.setString("MP5_status", "purchased");
    return true;
}

TEST(PrefStoreChange, CommitsWholeDeclinesWholeAndReadsItsOwnWrites) {
    auto store = PrefStore::openInMemory();
    store->setInt("total_cash", 600);
    // 600 - 500 leaves 100, which is below the price, so the same function declines when it is
    // called again below.
    EXPECT_EQ(store->transact(buyMp5).outcome, Outcome::Committed);
    EXPECT_EQ(store->getInt("total_cash"), 100);
    EXPECT_EQ(store->getString("MP5_status"), "purchased");

    // Without this reset the status would read "purchased" whether or not the second call had
    // written it.
    store->setString("MP5_status", "unpurchased");
    EXPECT_EQ(store->transact(buyMp5).outcome, Outcome::Declined);
    EXPECT_EQ(store->getInt("total_cash"), 100);
    EXPECT_EQ(store->getString("MP5_status"), "unpurchased");

    // The lambda returns true only if the change sees its own new key and its own deletion, so a
    // commit is itself the proof.
    const auto result = store->transact([](PrefTransaction& t) {
        t.setInt("a", 1);
        t.deleteKey("total_cash");
        return t.getInt("a") == 1 && !t.hasKey("total_cash");
    });
    EXPECT_TRUE(result.committed());
    EXPECT_FALSE(store->hasKey("total_cash"));

    // The return type is spelled out because the body has no return statement and would otherwise
    // be deduced as void.
    EXPECT_THROW(store->transact([](PrefTransaction& t) -> bool {
        t.setInt("b", 2);
        throw std::runtime_error("boom");
    }),
                 std::runtime_error);
    EXPECT_FALSE(store->hasKey("b")) << "an exception rolls the change back";
    // total_cash was deleted above, so a nested purchase that was allowed to run would merely
    // decline. The std::logic_error therefore comes from the nesting itself and passes out through
    // the outer call.
    EXPECT_THROW(store->transact([&](PrefTransaction&) { return store->transact(buyMp5).committed(); }),
                 std::logic_error);
}

TEST(PrefStoreChange, AClosedGateFailsTheChangeAsAFullDiskAndKeepsEveryEarlierValue) {
    TempDir dir;
    auto store = PrefStore::open(dir / "prefs.db");
    store->setInt("total_cash", 600);
    store->setString("MP5_status", "unpurchased");
    // A gate that answers false makes writes fail as if the disk were full, so no real disk has to
    // be filled.
    store->setWriteGate([] { return false; });
    {
        LogCapture log;
        const auto result = store->transact(buyMp5);
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.failure, WriteFailure::DiskFull);
        EXPECT_FALSE(store->setInt("x", 1)) << "a plain write reports the failure too";
        EXPECT_THAT(log.text(), HasSubstr("[error]"));
    }
    // An empty function takes the gate away again.
    store->setWriteGate({});
    EXPECT_EQ(store->getInt("total_cash"), 600);
    EXPECT_EQ(store->getString("MP5_status"), "unpurchased");
    EXPECT_FALSE(store->hasKey("x"));
    // A second store on the same file shows that the old value is what the file holds, not just
    // what the first store remembers.
    EXPECT_EQ(PrefStore::open(dir / "prefs.db")->getInt("total_cash"), 600);
}

// Another process holding the write lock past the busy timeout: the change is refused and says why;
// it is never half applied, and once the lock is gone the same change goes through.
TEST(PrefStoreChange, AStoreBusyPastTheTimeoutRefusesTheChangeVisibly) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // The wait for a lock is cut to 100 ms so that the refusal below comes quickly.
    auto store = PrefStore::open(file, std::chrono::milliseconds{100});
    store->setInt("player_score", 1000);

    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    // BEGIN IMMEDIATE takes the write lock at once and keeps it until COMMIT. The UPDATE matches
    // no row, so the lock is the sole effect on the store under test.
    sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE prefs SET value = 7 WHERE key = 'nothing';", nullptr, nullptr, nullptr);
    const auto addHundred = [](PrefTransaction& t) {
        t.setInt("player_score", t.getInt("player_score") + 100);
        t.deleteKey("PlayerGameScore");
        return true;
    };
    {
        LogCapture log;
        const auto result = store->transact(addHundred);
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.failure, WriteFailure::Busy);
        EXPECT_THAT(log.text(), HasSubstr("not saved"));
    }
    EXPECT_EQ(store->getInt("player_score"), 1000);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // 1000 + 100 gives 1100. A total of 1200 would mean that the refused attempt had been applied
    // as well.
    EXPECT_TRUE(store->transact(addHundred).committed());
    EXPECT_EQ(store->getInt("player_score"), 1100);
}

TEST(PrefStoreFile, ADatabaseOfAnotherProgramIsSetAsideAndAnEmptyOneBecomesAStore) {
    TempDir dir;
    // This is a sound SQLite file that has no prefs table, so it is its content and not any damage
    // that rules it out.
    sql(dir / "prefs.db", "CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('x');");
    {
        LogCapture log;
        auto store = PrefStore::open(dir / "prefs.db");
        EXPECT_THAT(log.text(), HasSubstr("another program"));
        EXPECT_TRUE(store->setInt("total_cash", 1));
    }
    bool setAside = false;
    // Directory order is unspecified and the fresh prefs.db is listed too, so the flag gathers a
    // match from any entry.
    for (const auto& e : fs::directory_iterator(dir.path()))
        setAside = setAside || e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0;
    EXPECT_TRUE(setAside);

    std::ofstream(dir / "empty.db").close();  // a 0-byte file is an empty database
    auto empty = PrefStore::open(dir / "empty.db");
    EXPECT_TRUE(empty->setInt("total_cash", 1));
    EXPECT_TRUE(fs::exists(dir / "empty.db"));
}

TEST(PrefStoreValues, ARowThatCannotBeItsTypeIsAbsentToEveryRead) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // The temporary store is destroyed at the end of this statement, so its connection is closed
    // before the row is edited.
    PrefStore::open(file)->setInt("total_cash", 5);
    // The type column is left alone, so the row still claims to be an int while its value is text.
    sql(file, "UPDATE prefs SET value = 'lots' WHERE key = 'total_cash'");
    auto store = PrefStore::open(file);
    EXPECT_FALSE(store->entry("total_cash").has_value());
    EXPECT_FALSE(store->hasKey("total_cash"));
    EXPECT_EQ(store->getInt("total_cash"), 0);
}

}  // namespace
