/*
 * Checks a web address, records it and, unless headless, starts xdg-open without waiting for it.
 * Started process ids go into a list that reapBrowserChildren() empties as the processes finish.
 */
#include "platform/system/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>

#include "platform/system/log.h"

extern char** environ;

namespace platform {
namespace {
// Headless until setBrowserHeadless(false) is called, so no program is started by default.
bool gHeadless = true;
// Openers started and not yet reaped; each would stay a zombie for the rest of the run.
std::vector<pid_t>& children() {
    static std::vector<pid_t> pids;
    return pids;
}
std::vector<std::string>& opened() {
    static std::vector<std::string> urls;
    return urls;
}

bool isWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool scheme = lower.starts_with("https://") || lower.starts_with("http://");
    // Control characters have no place in an address handed to another program.
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    return scheme && url.size() > 8;
}
}  // namespace

void setBrowserHeadless(bool headless) {
    gHeadless = headless;
}

const std::vector<std::string>& openedUrls() {
    return opened();
}

bool openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        log::error("Refusing to open '" + url + "': only http and https addresses are opened");
        return false;
    }
    // Recorded ahead of the headless check, so both kinds of run list the address.
    opened().push_back(url);
    if (gHeadless) {
        log::info("Opening URL: " + url);
        return true;
    }
    std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        log::error("Could not start xdg-open for " + url);
        return false;
    }
    children().push_back(pid);
    reapBrowserChildren();
    return true;
}

void reapBrowserChildren() {
    std::erase_if(children(), [](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 for an opener still running, which stays listed. ECHILD means there is
        // no such child left to wait for, so its id is dropped as well.
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

}  // namespace platform
