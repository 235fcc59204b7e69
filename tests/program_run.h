#pragma once
// Runs the game program as a player or a script would, for the tests that need the real
// binary: the command's output (stderr joined where the command asks for it) and exit status.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "scratch_dir.h"

namespace program_run {

struct ProgramRun {
    int status;
    std::string output;
    std::string errors;  // stderr, when the run kept it apart from the output
};

inline ProgramRun runCommand(const std::string& command) {
    ProgramRun run{-1, {}, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

#ifdef SHAADI_BINARY
// The game program with `args`, without a window or a sound card, stderr joined.
inline ProgramRun runShaadi(const std::string& args) {
    return runCommand("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(SHAADI_BINARY) +
                      " " + args + " 2>&1");
}

// The same, with stderr kept apart in `errors`.
inline ProgramRun runShaadiErrorsApart(const std::string& args) {
    const std::filesystem::path errFile =
        std::filesystem::temp_directory_path() / ("shaadi-stderr-" + std::to_string(getpid()));
    ProgramRun run = runCommand("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                std::string(SHAADI_BINARY) + " " + args + " 2>" + errFile.string());
    std::ifstream err(errFile, std::ios::binary);
    run.errors.assign(std::istreambuf_iterator<char>(err), {});
    std::filesystem::remove(errFile);
    return run;
}
#endif

using scratch::freshDir;

}  // namespace program_run
