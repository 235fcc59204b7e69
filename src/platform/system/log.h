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

// Every line is written with its control characters escaped ("\n" as the two characters \ and
// n, others as \xNN), so that text from data can never start a line of its own.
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

std::string escapeControls(std::string_view text);

}  // namespace log
}  // namespace platform
