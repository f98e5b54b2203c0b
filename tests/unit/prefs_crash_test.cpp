// A write that has returned survives the process being killed (SIGKILL) right after it.
//
// A child process writes "k0", "k1", ... and reports each index through a pipe once its write has
// returned. The parent kills it at some point mid-stream, reopens the store and checks every
// reported key. Several rounds reuse the same file, so each reopen also recovers the WAL of a
// process that died with the store open.

#include "engine/prefs/PrefStore.hpp"
#include "tests/support/PrefsTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using eng::PrefStore;
using longshot::test::LogCapture;
using longshot::test::TempDir;

constexpr int kMaxWrites = 100'000;  // the child never gets this far before it is killed

std::int32_t valueFor(int round, int index) { return round * 1'000'003 + index; }

[[noreturn]] void writeUntilKilled(const fs::path& file, int round, int reportFd) {
    auto store = PrefStore::open(file);
    for (int i = 0; i < kMaxWrites; ++i) {
        store->setInt("k" + std::to_string(i), valueFor(round, i));
        const std::int32_t index = i;
        if (write(reportFd, &index, sizeof index) != sizeof index) _exit(3);
    }
    _exit(2);
}

// Starts a writer, kills it after `killAfter` reported writes; returns every index it reported.
std::vector<std::int32_t> runAndKill(const fs::path& file, int round, int killAfter) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child == -1) throw std::runtime_error("fork failed");
    if (child == 0) {
        close(fds[0]);
        writeUntilKilled(file, round, fds[1]);
    }
    close(fds[1]);

    std::vector<std::int32_t> reported;
    std::int32_t index = 0;
    bool killed = false;
    for (;;) {
        const ssize_t n = read(fds[0], &index, sizeof index);
        if (n == -1 && errno == EINTR) continue;
        if (n != sizeof index) break;  // end of file: the child is gone and every report is in
        reported.push_back(index);
        if (!killed && static_cast<int>(reported.size()) == killAfter) {
            kill(child, SIGKILL);  // the child is already inside its next write
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own: " << status;
    return reported;
}

TEST(PrefStoreCrash, EveryReturnedWriteSurvivesSigkill) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    const int killPoints[] = {1, 37, 250, 120};
    for (int round = 0; round < static_cast<int>(std::size(killPoints)); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<std::int32_t> reported = runAndKill(file, round, killPoints[round]);
        ASSERT_GE(reported.size(), static_cast<std::size_t>(killPoints[round]));

        LogCapture log;
        auto store = PrefStore::open(file);
        for (std::size_t i = 0; i < reported.size(); ++i) {
            ASSERT_EQ(reported[i], static_cast<std::int32_t>(i)) << "reports arrive in order";
            const std::string key = "k" + std::to_string(i);
            ASSERT_TRUE(store->hasKey(key)) << key << " was reported written but is missing";
            ASSERT_EQ(store->getInt(key), valueFor(round, static_cast<int>(i))) << key;
        }
        EXPECT_EQ(log.text(), "") << "reopening after a kill is an ordinary open";
    }
    for (const auto& e : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
    }
}

}  // namespace
