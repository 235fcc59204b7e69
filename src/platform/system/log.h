#pragma once
// The game log: info and error lines, to stderr, to <data dir>/game.log and kept in memory so
// that play scripts and tests can look for them. Safe to call from any thread (the ad layer
// logs from its own thread).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {

void info(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// Appends to this file from now on (closing any earlier one); empty path stops file output.
void openFile(const std::filesystem::path& path);
void closeFile();
void setEchoToStderr(bool echo);

// A copy of every line written since the last clear().
std::vector<LogLine> lines();
size_t lineCount();
// True when some line so far contains `needle`.
bool contains(std::string_view needle);
void clear();

}  // namespace log
}  // namespace platform
