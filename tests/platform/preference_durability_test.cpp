#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/system/log.h"
#include "platform/system/preference_store.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Opens the store and writes key i = i from `first` on, reporting each write that returned.
[[noreturn]] void writeUntilKilled(const fs::path& file, int first, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    auto store = openPreferenceStore(file);
    if (!store) _exit(3);
    for (int i = first;; ++i) {
        store->setInt(std::to_string(i), i);
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
}

std::vector<int> readReports(int fd) {
    std::vector<char> bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::vector<int> reported(bytes.size() / sizeof(int));
    if (!reported.empty()) {
        std::memcpy(reported.data(), bytes.data(), reported.size() * sizeof(int));
    }
    return reported;
}

std::string integrityCheck(const fs::path& file) {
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

TEST(PreferenceDurabilityTest, AKilledWriterLosesNoReturnedWriteAndLeavesAHealthyFile) {
    std::string pattern = (fs::temp_directory_path() / "prefs-durability-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path file = dir / "prefs.db";
    std::mt19937 random(1234);
    // The first round is killed almost at once, to land inside creating the file.
    std::vector<int> delaysMs = {1};
    for (int round = 0; round < 7; ++round) {
        delaysMs.push_back(std::uniform_int_distribution<int>(2, 80)(random));
    }

    int next = 0;
    size_t totalReported = 0;
    for (int delayMs : delaysMs) {
        SCOPED_TRACE(testing::Message() << "killed after " << delayMs << " ms");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(file, next, fds[1]);
        }
        close(fds[1]);
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::vector<int> reported = readReports(fds[0]);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        totalReported += reported.size();

        // Killed before it created the file, the writer left nothing to check.
        if (fs::exists(file)) EXPECT_EQ(integrityCheck(file), "ok");
        log::clear();
        auto store = openPreferenceStore(file);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(log::lines().empty()) << log::lines().front().text;
        std::vector<int> lost;
        for (int i : reported) {
            if (store->getInt(std::to_string(i)) != i) lost.push_back(i);
        }
        EXPECT_EQ(lost, std::vector<int>{});
        if (!reported.empty()) next = *std::max_element(reported.begin(), reported.end()) + 1;
    }
    EXPECT_GT(totalReported, 0u) << "no write ever returned, so nothing was tested";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace platform
