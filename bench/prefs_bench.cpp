// Preference store throughput: durable writes (WAL, synchronous=FULL, one fsync'd commit per
// write) and reads, on a store file in a temporary directory, plus the in-memory store as a floor.

#include "engine/prefs/PrefStore.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "longshot-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Keys like the game's: a few dozen distinct names.
std::vector<std::string> makeKeys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("Game_Key_" + std::to_string(i) + "_kills");
    return keys;
}

void BM_DurableSetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = eng::PrefStore::open(dir.path() / "prefs.db");
    const auto keys = makeKeys(64);
    std::int32_t v = 0;
    for (auto _ : state) {
        store->setInt(keys[static_cast<std::size_t>(v) % keys.size()], v);
        ++v;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DurableSetInt)->UseRealTime();

void BM_DurableSetString(benchmark::State& state) {
    BenchDir dir;
    auto store = eng::PrefStore::open(dir.path() / "prefs.db");
    // Timestamps are the most common strings. Each write stores a new one: SQLite skips the
    // commit's fsync when a write leaves the record byte for byte as it was.
    std::int64_t stamp = -8'584'975'396'854'775'808;
    std::size_t i = 0;
    const auto keys = makeKeys(64);
    for (auto _ : state) store->setString(keys[i++ % keys.size()], std::to_string(stamp++));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DurableSetString)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = eng::PrefStore::open(dir.path() / "prefs.db");
    const auto keys = makeKeys(static_cast<int>(state.range(0)));
    for (std::size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<std::int32_t>(i));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(keys[i++ % keys.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->Arg(64)->Arg(4096);

void BM_GetStringAbsent(benchmark::State& state) {
    BenchDir dir;
    auto store = eng::PrefStore::open(dir.path() / "prefs.db");
    for (auto _ : state) benchmark::DoNotOptimize(store->getString("GameStatus"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStringAbsent);

void BM_InMemorySetInt(benchmark::State& state) {
    auto store = eng::PrefStore::openInMemory();
    const auto keys = makeKeys(64);
    std::int32_t v = 0;
    for (auto _ : state) {
        store->setInt(keys[static_cast<std::size_t>(v) % keys.size()], v);
        ++v;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InMemorySetInt);

void BM_List(benchmark::State& state) {
    auto store = eng::PrefStore::openInMemory();
    const auto keys = makeKeys(200);  // about the size of a played-in store
    for (std::size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<std::int32_t>(i));
    for (auto _ : state) benchmark::DoNotOptimize(store->list());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_List);

}  // namespace
