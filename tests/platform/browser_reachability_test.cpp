/*
 * Checks which addresses the browser accepts, that finished opener processes are reaped, and how
 * words and overrides become reachability states. The tests change process-wide state such as the
 * headless switch, the log echo, PATH and the reachability override, and put it back at their end.
 * The reaping test starts real child processes and compares the kernel's child list before and
 * after, so it depends on Linux's /proc.
 */
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/system/browser.h"
#include "platform/system/log.h"
#include "platform/system/reachability.h"
#include "scratch_dir.h"

using namespace platform;

TEST(BrowserTest, OnlyWebAddressesAreOpenedAndHeadlessOnlyLogs) {
    log::setEchoToStderr(false);
    log::clear();
    setBrowserHeadless(true);
    // The list of opened addresses outlives a single test, so the check below compares growth, not
    // an absolute size.
    const size_t before = openedUrls().size();
    EXPECT_TRUE(openUrl("https://shaadistylist.example/privacy"));
    EXPECT_TRUE(log::contains("Opening URL: https://shaadistylist.example/privacy"));
    // Covers other schemes, text that a command would read as an option, an embedded newline,
    // nothing at all, and a scheme without a host.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "--help",
                                "https://a.example/\nrm -rf", "", "https://"}) {
        EXPECT_FALSE(openUrl(refused)) << refused;
    }
    EXPECT_EQ(openedUrls().size(), before + 1);
    log::setEchoToStderr(true);
}

namespace {
// The children of this thread, zombies included, from the kernel's own list.
std::vector<int> childrenOfThisThread() {
    // The kernel keeps this list per thread, so it must be read on the thread that started the
    // children.
    std::ifstream in("/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/children");
    std::vector<int> pids;
    for (int pid; in >> pid;) pids.push_back(pid);
    return pids;
}
// Returns the state letter that follows the command name. The name is in parentheses and may
// itself contain one, hence the search from the end: in "42 (xdg-open) Z" the last one is at 12
// and the state at 14. A process that is gone gives '?'.
char stateOf(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}
}  // namespace

// Each opened link starts an opener that exits at once; none may stay behind as a zombie.
TEST(BrowserTest, OpenersAreReapedOnceTheyExit) {
    namespace fs = std::filesystem;
    const scratch::ScratchDir bin("shaadi-opener");
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 0\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // Copied into a string, because the setenv below may invalidate the pointer getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Put first, so the stub is found ahead of any real opener.
    setenv("PATH", (bin.path().string() + ":" + oldPath).c_str(), 1);
    log::setEchoToStderr(false);
    setBrowserHeadless(false);
    // Children that already existed are left out of the later counts.
    const std::vector<int> before = childrenOfThisThread();
    auto openers = [&] {
        std::vector<int> out;
        for (int pid : childrenOfThisThread())
            if (std::find(before.begin(), before.end(), pid) == before.end()) out.push_back(pid);
        return out;
    };

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(openUrl("https://shaadistylist.example/more"));
    // Wait (bounded) until every opener has exited: then only a missing reap keeps it listed.
    for (int tries = 0; tries < 1000; ++tries) {
        // At 10 ms a try, the loop gives up after about ten seconds.
        bool running = false;
        for (int pid : openers()) running = running || stateOf(pid) != 'Z';
        if (!running) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reapBrowserChildren();
    EXPECT_EQ(openers(), std::vector<int>{}) << "zombies left behind";

    setBrowserHeadless(true);
    setenv("PATH", oldPath.c_str(), 1);
    log::setEchoToStderr(true);
}

TEST(ReachabilityTest, WordsAndOverridesMapToTheThreeStates) {
    EXPECT_EQ(parseReachability("none"), Reachability::NotReachable);
    EXPECT_EQ(parseReachability("carrier"), Reachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(parseReachability("local"), Reachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(parseReachability("wifi"));
    overrideReachability(Reachability::NotReachable);
    EXPECT_EQ(internetReachability(), Reachability::NotReachable);
    overrideReachability(Reachability::ReachableViaCarrierDataNetwork);
    // Pins the numeric value as well as the name.
    EXPECT_EQ(static_cast<int>(internetReachability()), 1);
    overrideReachability(std::nullopt);
}
