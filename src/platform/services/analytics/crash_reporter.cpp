/*
 * Writes a small text report when the process dies from a fatal signal or an uncaught exception.
 * installCrashHandlers does the work that is not allowed in a signal handler: it makes the
 * folders, files away earlier reports, stores the target path in a fixed buffer and loads the
 * backtrace code. Both onFatalSignal and onTerminate end in writeReport, which builds its text in
 * stack buffers and uses raw descriptors. They share gInHandler, which keeps a second failure from
 * starting another report.
 */
#include "platform/services/analytics/crash_reporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

#include "platform/system/log.h"

namespace platform::analytics {
namespace {

// Everything the handler needs is prepared at install: it may only use async-signal-safe calls.
char gReportDir[2048];
// sig_atomic_t is a type the language lets a signal handler read and write; volatile keeps the
// accesses from being optimised away.
volatile sig_atomic_t gInHandler = 0;
std::atomic<bool> gInstalled{false};
std::atomic<bool> gFatalExceptions{false};
// A stack overflow raises SIGSEGV with no room left for a handler, so the handler runs on this
// memory instead.
alignas(16) char gAltStack[64 * 1024];

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        default:
            return "signal";
    }
}

// Needs at < capacity and cuts text that does not fit, keeping one byte for the terminator. With
// capacity 8 and at 5, "abcd" adds "ab" and the result is 7.
size_t append(char* out, size_t at, size_t capacity, const char* text) {
    while (*text && at + 1 < capacity) out[at++] = *text++;
    out[at] = '\0';
    return at;
}

size_t appendNumber(char* out, size_t at, size_t capacity, unsigned long long value) {
    char digits[24];
    int n = 0;
    // Digits come out lowest first and are then copied backwards: 407 is stored as 7, 0, 4. The
    // do-while makes zero print as "0".
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0 && at + 1 < capacity) out[at++] = digits[--n];
    out[at] = '\0';
    return at;
}

void writeText(int fd, const char* text) {
    size_t left = std::strlen(text);
    // write() may take only part of the text, so the loop goes on from where it stopped.
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0) return;
        text += written;
        left -= static_cast<size_t>(written);
    }
}

void writeReport(const char* reason, int sig) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The extra 64 bytes hold the file name: at most 51 characters, even with two 20-digit
    // numbers, plus the terminator.
    char path[sizeof gReportDir + 64];
    size_t at = append(path, 0, sizeof path, gReportDir);
    at = append(path, at, sizeof path, "crash-");
    at = appendNumber(path, at, sizeof path, static_cast<unsigned long long>(now.tv_sec));
    at = append(path, at, sizeof path, "-");
    at = appendNumber(path, at, sizeof path, static_cast<unsigned long long>(getpid()));
    append(path, at, sizeof path, ".txt");
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;

    char line[256];
    writeText(fd, "Shaadi Stylist crash report\nreason: ");
    // Written straight to the file because an exception message can be longer than the line
    // buffer.
    writeText(fd, reason);
    at = append(line, 0, sizeof line, "\nsignal: ");
    at = appendNumber(line, at, sizeof line, static_cast<unsigned long long>(sig));
    at = append(line, at, sizeof line, " (");
    at = append(line, at, sizeof line, signalName(sig));
    at = append(line, at, sizeof line, ")\ntime: ");
    at = appendNumber(line, at, sizeof line, static_cast<unsigned long long>(now.tv_sec));
    at = append(line, at, sizeof line, "\npid: ");
    at = appendNumber(line, at, sizeof line, static_cast<unsigned long long>(getpid()));
    append(line, at, sizeof line, "\nbacktrace:\n");
    writeText(fd, line);
    void* frames[64];
    const int count = backtrace(frames, 64);
    // Writes to the descriptor without calling malloc, unlike backtrace_symbols; the heap may be
    // damaged or locked at this point.
    backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

void onFatalSignal(int sig) {
    // A repeated signal skips the report and goes straight to the default action. The signal being
    // handled is blocked meanwhile, so the raise() below takes effect when the handler returns.
    if (!gInHandler) {
        gInHandler = 1;
        writeReport(signalName(sig), sig);
    }
    // Let the default action end the process with the same signal.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// With the flag off, abort() still leads to a report through the SIGABRT handler, but without the
// exception's message.
void onTerminate() {
    // Not a signal handler: the exception may be looked at here.
    if (gFatalExceptions.load() && !gInHandler) {
        std::string what = "unknown exception";
        if (const std::exception_ptr current = std::current_exception()) {
            // Rethrowing is how the stored exception's type and message are reached; one not
            // derived from std::exception keeps the default text.
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
        }
        // Set first, so a crash while the report is being written does not start another one.
        gInHandler = 1;
        writeReport(("fatal uncaught exception: " + what).c_str(), SIGABRT);
        ::signal(SIGABRT, SIG_DFL);  // the report is written; abort must not write a second
    }
    std::abort();
}

}  // namespace

void setReportUncaughtExceptionsAsFatal(bool fatal) {
    gFatalExceptions = fatal;
}
bool reportUncaughtExceptionsAsFatal() {
    return gFatalExceptions.load();
}
bool crashHandlersInstalled() {
    return gInstalled.load();
}

std::vector<std::filesystem::path> pendingCrashReports(const std::filesystem::path& dataDir) {
    std::vector<std::filesystem::path> reports;
    std::error_code ec;
    // A missing folder sets ec and gives an empty loop. The search does not enter subfolders, so
    // reports already in "sent" are not found again.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir / "crashes", ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("crash-") && name.ends_with(".txt")) {
            reports.push_back(entry.path());
        }
    }
    // Names compare as text, which follows time as long as the seconds have equally many digits.
    std::sort(reports.begin(), reports.end());
    return reports;
}

bool installCrashHandlers(const std::filesystem::path& dataDir) {
    const std::filesystem::path crashes = dataDir / "crashes";
    std::error_code ec;
    std::filesystem::create_directories(crashes / "sent", ec);
    const std::string dir = crashes.string() + "/";
    if (ec || dir.size() >= sizeof gReportDir) {
        log::error("Crash reporting is off: cannot prepare " + crashes.string() +
                   (ec ? ": " + ec.message() : std::string(": path too long")));
        return false;
    }
    for (const std::filesystem::path& report : pendingCrashReports(dataDir)) {
        const std::filesystem::path seen = crashes / "sent" / report.filename();
        // If the move fails, the report stays where it is, is logged under its old path, and will
        // be found again at the next start.
        std::filesystem::rename(report, seen, ec);
        log::info("Crash report found: " + (ec ? report : seen).string());
    }

    // Filled before any handler is installed, since writeReport reads it as it stands. The extra
    // byte is the terminator, for which the size test above left room.
    std::memcpy(gReportDir, dir.c_str(), dir.size() + 1);
    // The first backtrace() loads its unwinder; do it now, not inside the handler.
    void* frame[1];
    backtrace(frame, 1);

    stack_t stack{};
    stack.ss_sp = gAltStack;
    stack.ss_size = sizeof gAltStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_ONSTACK selects the alternate stack set above; SA_RESETHAND restores the default action
    // on entry, so the same signal cannot run the handler twice.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int sig : kSignals) sigaction(sig, &action, nullptr);
    std::set_terminate(onTerminate);
    gInstalled = true;
    return true;
}

}  // namespace platform::analytics
