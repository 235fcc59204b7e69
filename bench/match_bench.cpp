// One whole bridal match headless, as its own process each time: `shaadi --headless` starts at
// scene 0 on a fresh data folder and plays tests/scripts/bridal_judged_match.play under its
// seed (splash, menu, challenge selection, versus show, dress-up, the submitted look, the
// countdown, judging, the reward claim and the trip home to the menu), about 118 s of game time
// at the default 60 fixed steps a second. The figure is wall time, process start included.
//   build/release/bench/match_bench
// The goal is a whole match in at most 70 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::filesystem::path kScript =
    std::filesystem::path(SHAADI_TEST_FIXTURES) / ".." / "scripts" / "bridal_judged_match.play";

// Runs the match once; the program's exit status, or -1 when it could not be started.
int playMatch(const std::filesystem::path& dataDir) {
    std::vector<std::string> args = {
        SHAADI_PROGRAM, "--headless", "--seed",         "2026",     "--assets",
        SHAADI_ASSETS,  "--data-dir", dataDir.string(), "--script", kScript.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void BM_WholeBridalMatch(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("match_bench." + std::to_string(getpid()));
    int run = 0;
    for (auto _ : state) {
        const int status = playMatch(root / std::to_string(run++));
        if (status != 0) {
            state.SkipWithError(
                ("the match script did not hold (exit status " + std::to_string(status) + ")")
                    .c_str());
            break;
        }
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_WholeBridalMatch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
