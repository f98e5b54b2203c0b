// Preference store throughput: durable writes (WAL, synchronous=FULL, one fsync'd commit per
// write) and reads, on a store file in a temporary directory, plus the in-memory store as a floor.
//   BM_DurableVsBare/<type>  a durable write of an int, a float or a string against the disk's own
//                            floor: the same bytes written bare and flushed with fdatasync, on the same
//                            disk, interleaved write for write so that both see the same load. Prints
//                            one line per type: durable / bare.

#include "engine/prefs/PrefStore.hpp"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

// The floor under a durable write: a bare log laid out as the store's WAL is. A frame is what one
// commit of one changed page appends (a 24-byte header and a 4 KiB page); the log starts empty, grows
// frame by frame and, at the thousand frames after which the store folds its WAL back into the
// database, starts again from the top, overwriting. Each write is flushed with fdatasync.
class BareLog {
public:
    static constexpr std::size_t kFrameBytes = 24 + 4096;
    static constexpr std::size_t kHeaderBytes = 32;
    static constexpr std::size_t kFrames = 1000;

    explicit BareLog(const fs::path& file) : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644)) {
        if (fd_ < 0) std::abort();
        frame_.assign(kFrameBytes, 'x');
    }
    ~BareLog() { ::close(fd_); }

    // Starts at the same frame as the store's log, so that both grow and wrap together.
    void skipTo(std::size_t frame) { next_ = frame % kFrames; }

    void writeAndSync() {
        const off_t at = static_cast<off_t>(kHeaderBytes + next_ * kFrameBytes);
        next_ = (next_ + 1) % kFrames;
        frame_[0] = static_cast<char>(next_);  // never the same bytes twice in a row
        if (::pwrite(fd_, frame_.data(), frame_.size(), at) != static_cast<ssize_t>(frame_.size())) std::abort();
        ::fdatasync(fd_);
    }

private:
    int fd_;
    std::size_t next_ = 0;
    std::vector<char> frame_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The mean keeps what the median leaves out: the store's checkpoint, one write in a thousand.
double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

enum class ValueKind { Int, Float, String };

void BM_DurableVsBare(benchmark::State& state, ValueKind kind, const char* label) {
    BenchDir dir;
    auto store = eng::PrefStore::open(dir.path() / "prefs.db");
    BareLog bare(dir.path() / "bare.log");
    const auto keys = makeKeys(64);
    for (const auto& key : keys) store->setInt(key, 0);  // the table in place, as in a played-in store
    bare.skipTo(keys.size());
    std::vector<double> durableMicros, bareMicros;
    durableMicros.reserve(static_cast<std::size_t>(state.max_iterations));
    bareMicros.reserve(static_cast<std::size_t>(state.max_iterations));
    std::int64_t n = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<std::size_t>(n) % keys.size()];
        // Every write stores a new value: SQLite skips the flush of a write that changes nothing.
        const auto t0 = Clock::now();
        switch (kind) {
            case ValueKind::Int: store->setInt(key, static_cast<std::int32_t>(n)); break;
            case ValueKind::Float: store->setFloat(key, static_cast<float>(n) * 0.25f); break;
            case ValueKind::String: store->setString(key, std::to_string(-8'584'975'396'854'775'808 + n)); break;
        }
        const auto t1 = Clock::now();
        bare.writeAndSync();
        const auto t2 = Clock::now();
        durableMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        bareMicros.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        ++n;
    }
    const double durable = median(durableMicros), floor = median(bareMicros);
    state.counters["durable_us"] = durable;
    state.counters["bare_us"] = floor;
    state.counters["ratio"] = durable / floor;
    state.counters["mean_ratio"] = mean(durableMicros) / mean(bareMicros);
    std::printf("store: durable %s write / bare %zu-byte write + fdatasync = %.2f (median %.1f us / %.1f us; "
                "mean ratio %.2f; %lld writes)\n",
                label, BareLog::kFrameBytes, durable / floor, durable, floor, mean(durableMicros) / mean(bareMicros),
                static_cast<long long>(n));
}
BENCHMARK_CAPTURE(BM_DurableVsBare, int, ValueKind::Int, "int")->Iterations(3000)->UseRealTime();
BENCHMARK_CAPTURE(BM_DurableVsBare, float, ValueKind::Float, "float")->Iterations(3000)->UseRealTime();
BENCHMARK_CAPTURE(BM_DurableVsBare, string, ValueKind::String, "string")->Iterations(3000)->UseRealTime();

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
