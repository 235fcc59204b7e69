#pragma once
// Crash collection: on a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) or an uncaught
// exception a report with the signal, the time and a backtrace is written to
// <data dir>/crashes/crash-<time>-<pid>.txt, then the default handler runs. Handlers are
// installed only when asked (sanitizers keep their own otherwise).
#include <filesystem>
#include <vector>

namespace platform::analytics {

// When true, an uncaught exception is reported as a fatal crash with its message.
void setReportUncaughtExceptionsAsFatal(bool fatal);
bool reportUncaughtExceptionsAsFatal();

// Logs "Crash report found: <path>" for each report a previous run left, moves those into
// crashes/sent/, and installs the handlers. Returns false (and logs) when the folder cannot be
// prepared; no handler is installed then.
bool installCrashHandlers(const std::filesystem::path& dataDir);
bool crashHandlersInstalled();

// Reports in <data dir>/crashes/ not yet seen by a start, oldest first.
std::vector<std::filesystem::path> pendingCrashReports(const std::filesystem::path& dataDir);

}  // namespace platform::analytics
