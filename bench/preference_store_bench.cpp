// Write and read latency of the preference store. A file write is in the journal when it
// returns, and checkpoints flush it to the disk, so the disk under the store still shows in
// the figure: point SHAADI_BENCH_DIR at the disk the player's data folder lives on (the
// default is the temporary folder).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/system/preference_store.h"

namespace {

namespace fs = std::filesystem;

class BenchFolder {
  public:
    BenchFolder() {
        const char* base = std::getenv("SHAADI_BENCH_DIR");
        std::string pattern =
            ((base ? fs::path(base) : fs::temp_directory_path()) / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

std::unique_ptr<platform::PreferenceStore> openBenchStore(benchmark::State& state,
                                                          const BenchFolder& folder) {
    auto store =
        folder.path().empty() ? nullptr : platform::openPreferenceStore(folder.path() / "p.db");
    if (!store) state.SkipWithError("cannot open a store in the bench folder");
    return store;
}

// The coin counter: one key written over and over.
void fileSetIntSameKey(benchmark::State& state) {
    BenchFolder folder;
    auto store = openBenchStore(state, folder);
    if (!store) return;
    int coins = 0;
    for (auto _ : state) store->setInt("Coins", ++coins);
}
BENCHMARK(fileSetIntSameKey)->UseRealTime();

// Unlock records: a new key each time, so the table grows.
void fileSetStringNewKeys(benchmark::State& state) {
    BenchFolder folder;
    auto store = openBenchStore(state, folder);
    if (!store) return;
    int n = 0;
    for (auto _ : state) store->setString("unlock/dress/" + std::to_string(++n), "yes");
}
BENCHMARK(fileSetStringNewKeys)->UseRealTime();

void fileGetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = openBenchStore(state, folder);
    if (!store) return;
    for (int i = 0; i < 200; ++i) store->setInt("key " + std::to_string(i), i);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getInt("key " + std::to_string(++i % 200)));
}
BENCHMARK(fileGetInt);

void fileOpen(benchmark::State& state) {
    BenchFolder folder;
    {
        auto store = openBenchStore(state, folder);
        if (!store) return;
        for (int i = 0; i < 200; ++i) store->setInt("key " + std::to_string(i), i);
    }
    for (auto _ : state) benchmark::DoNotOptimize(openBenchStore(state, folder));
}
BENCHMARK(fileOpen)->UseRealTime();

void memorySetInt(benchmark::State& state) {
    auto store = platform::makeMemoryPreferenceStore();
    int coins = 0;
    for (auto _ : state) store->setInt("Coins", ++coins);
}
BENCHMARK(memorySetInt);

}  // namespace

BENCHMARK_MAIN();
