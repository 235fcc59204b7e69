/*
 * Turns each message into one escaped line and sends it to memory, stderr and an optional file.
 * All of them live in one state object behind one mutex, so lines from different threads keep the
 * same order everywhere.
 */
#include "platform/system/log.h"

#include <cstdio>

#include <fmt/format.h>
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

// Built on first use, so logging also works from another file's static initialisers.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += fmt::format("\\x{:02x}", c);
        } else if (c1) {
            // U+0080..U+009F: terminals act on some of these as they do on escape sequences.
            out += fmt::format("\\u{:04x}", static_cast<unsigned char>(text[++i]));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void write(LogLevel level, std::string_view raw) {
    // Texts carry data (scene keys, reward types, addresses); one call is one line whatever
    // they hold.
    const std::string text = escapeControls(raw);
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.push_back({level, text});
    const char* tag = level == LogLevel::Error ? "error" : "info";
    if (s.echo) {
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    if (s.file.is_open()) {
        s.file << '[' << tag << "] " << text << '\n';
        // Flushed per line, so a later crash of the program does not lose lines still in the
        // stream's buffer.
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

// The empty path makes openFile close without reopening. The lock is taken there; taking it here
// as well would deadlock, as the mutex is not recursive.
void closeFile() {
    openFile({});
}

void setEchoToStderr(bool echo) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

// Returns a copy because a reference would be read after the lock is released, while other threads
// may be adding lines.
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

// Searches the escaped text without its level tag, so a needle holding a real newline finds
// nothing.
bool contains(std::string_view needle) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (const LogLine& line : s.lines) {
        if (line.text.find(needle) != std::string::npos) return true;
    }
    return false;
}

// Empties only the lines in memory; the log file keeps its contents.
void clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

}  // namespace platform::log
