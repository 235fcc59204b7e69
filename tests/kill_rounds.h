#pragma once
// For the tests that kill a writer at a random moment and then check what it left: runs the
// writer in a child process, kills it, and hands back what it reported before it died, and
// checks an SQLite file's health the way the game's next start would find it.
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kill_rounds {

template <class Report>
struct KilledWriter {
    bool killed = false;  // false: it stopped by itself (status says how) or never started
    int status = 0;
    std::vector<Report> reports;  // each one the writer sent before it died, in order
};

// Starts `writer` in a child (which dies with this process too), lets it run `delayMs` ms and
// kills it. The writer sends one Report down `reportFd` for each step that returned. With
// `afterFirstReport` the delay starts once its first report came, so the kill lands after a
// step whatever the machine's speed today.
template <class Report>
KilledWriter<Report> killAfter(const std::function<void(int reportFd)>& writer, int delayMs,
                               bool afterFirstReport = false) {
    KilledWriter<Report> run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return run;
    }
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        writer(fds[1]);
        _exit(5);
    }
    close(fds[1]);
    std::vector<char> bytes;
    char buffer[4096];
    const auto take = [&](size_t atLeast) {
        while (bytes.size() < atLeast) {
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) return;
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
    };
    if (afterFirstReport) take(sizeof(Report));
    usleep(static_cast<useconds_t>(delayMs) * 1000);
    kill(child, SIGKILL);
    waitpid(child, &run.status, 0);
    take(static_cast<size_t>(-1));
    close(fds[0]);
    run.killed = WIFSIGNALED(run.status);
    run.reports.resize(bytes.size() / sizeof(Report));
    if (!run.reports.empty())
        std::memcpy(run.reports.data(), bytes.data(), run.reports.size() * sizeof(Report));
    return run;
}

// Sends one report from the writer's side; a parent that went away ends the writer.
template <class Report>
void report(int fd, const Report& what) {
    if (write(fd, &what, sizeof what) != static_cast<ssize_t>(sizeof what)) _exit(4);
}

// "ok" for a sound SQLite file, else what SQLite says is wrong with it.
inline std::string integrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        result = sqlite3_step(stmt) == SQLITE_ROW
                     ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                     : sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

}  // namespace kill_rounds
