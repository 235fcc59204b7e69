#include "platform/system/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace platform::log {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogLine> lines;
    std::ofstream file;
    bool echo = true;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.push_back({level, std::string(text)});
    const char* tag = level == LogLevel::Error ? "error" : "info";
    if (s.echo) {
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    if (s.file.is_open()) {
        s.file << '[' << tag << "] " << text << '\n';
        s.file.flush();
    }
}

void info(std::string_view text) {
    write(LogLevel::Info, text);
}
void error(std::string_view text) {
    write(LogLevel::Error, text);
}

void openFile(const std::filesystem::path& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

void closeFile() {
    openFile({});
}

void setEchoToStderr(bool echo) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

std::vector<LogLine> lines() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.lines;
}

size_t lineCount() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.lines.size();
}

bool contains(std::string_view needle) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (const LogLine& line : s.lines) {
        if (line.text.find(needle) != std::string::npos) return true;
    }
    return false;
}

void clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

}  // namespace platform::log
