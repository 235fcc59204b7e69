// shaadi_monkey: plays the real game headless at random and checks that it survives.
//
// Each round is one run of the game in a child process on the same data folder, as a player
// restarting it: the child taps visible buttons, random points and the ad card, presses keys,
// drags, waits and switches the network, all drawn from the seed. Some rounds end with a
// SIGKILL at a random moment instead of a clean exit. The parent checks that
//   - no round crashes, hangs (a round has a wall-clock limit) or ends with a sanitizer report
//     (the sanitizers make the child exit non-zero);
//   - the coins change only by the game's rules: never below zero, a decrease only together
//     with the unlock record it pays for, written in the same frame;
//   - every coin write that returned is still there at the next start, after a clean exit and
//     after a kill (the balance is the last one written, or the one being written at the kill).
//
//   shaadi_monkey [--seed N] [--rounds N] [--actions N] [--kills N] [--coins N]
//                 [--data-dir DIR] [--assets DIR] [--round-seconds S] [--verbose]
// A new data folder starts with --coins (default 500), so that the monkey can buy things.
// Exit 0 when every round held; 1 with the first broken rule; 2 for a bad command line.
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/options.h"
#include "core/database.h"
#include "platform/scene/engine.h"
#include "platform/services/adnet/ad_overlay.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "platform/system/reachability.h"
#include "platform/ui/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCoinsKey = "GameCoins";
constexpr const char* kUnlockPrefix = "Dressup";

struct Args {
    uint64_t seed = 1;
    int rounds = 10;
    int actions = 300;
    int kills = 2;
    std::optional<fs::path> dataDir;
    std::optional<fs::path> assets;
    double roundSeconds = 240;
    int coins = 500;  // the balance a new data folder starts with, so that buying happens
    bool verbose = false;
};

// What a child tells its parent, one fixed-size record at a time through a pipe.
struct Report {
    enum Kind : int { Start, Writing, Wrote, Broken, Done } kind;
    int value;           // a balance
    char why[200] = {};  // Broken: which rule
};

int reportFd = -1;

void send(Report::Kind kind, int value, const std::string& why = {}) {
    Report r{kind, value};
    std::strncpy(r.why, why.c_str(), sizeof r.why - 1);
    // A short write can only mean the parent is gone; the child then has no one to tell.
    if (write(reportFd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(5);
}

// Sits between the game and its store and holds every coin write to the rules.
class WatchedStore final : public platform::PreferenceStore {
  public:
    explicit WatchedStore(platform::PreferenceStore& inner) : inner_(inner) {}
    int getInt(const std::string& key) const override { return inner_.getInt(key); }
    std::string getString(const std::string& key, const std::string& fallback) const override {
        return inner_.getString(key, fallback);
    }
    bool hasKey(const std::string& key) const override { return inner_.hasKey(key); }
    bool setString(const std::string& key, const std::string& value) override {
        if (key == kCoinsKey) broken("the coin balance was written as text");
        return inner_.setString(key, value);
    }
    bool setInt(const std::string& key, int value) override {
        if (key.starts_with(kUnlockPrefix) && value == 1) unlockedThisFrame_ = true;
        if (key != kCoinsKey) return inner_.setInt(key, value);
        const int before = inner_.getInt(key);
        if (value < 0) broken("the balance went below zero: " + std::to_string(value));
        if (value < before) spentThisFrame_ = before - value;
        send(Report::Writing, value);
        const bool stored = inner_.setInt(key, value);
        if (stored) send(Report::Wrote, value);
        return stored;
    }
    // After each frame: a price taken must have bought something in that frame.
    void endFrame() {
        if (spentThisFrame_ > 0 && !unlockedThisFrame_) {
            broken(std::to_string(spentThisFrame_) +
                   " coins were taken in a frame that wrote no unlock record");
        }
        spentThisFrame_ = 0;
        unlockedThisFrame_ = false;
    }
    static void broken(const std::string& why) {
        send(Report::Broken, 0, why);
        _exit(6);
    }

  private:
    platform::PreferenceStore& inner_;
    int spentThisFrame_ = 0;
    bool unlockedThisFrame_ = false;
};

void collectButtons(platform::SceneObject& o, std::vector<platform::Button*>& out) {
    if (!o.hierarchyActive()) return;
    if (auto* b = o.getComponent<platform::Button>(); b && b->enabled() && b->interactable)
        out.push_back(b);
    for (const auto& c : o.children()) collectButtons(*c, out);
}

// One round of play in this (child) process; never returns.
[[noreturn]] void playRound(const Args& args, const fs::path& data, uint64_t seed, int actions) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    platform::log::setEchoToStderr(args.verbose);
    app::Options options;
    options.headless = true;
    options.dataDir = data;
    options.assetsDir = args.assets;
    options.seed = seed;
    std::string error;
    auto session = app::GameSession::start(options, &error);
    if (!session) {
        std::fprintf(stderr, "monkey: the game did not start: %s\n", error.c_str());
        _exit(3);
    }
    WatchedStore watched(platform::preferences());
    platform::setPreferences(&watched);
    send(Report::Start, Database::Coins());

    platform::Engine& engine = session->engine();
    std::mt19937_64 random(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(random) < p; };
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    auto point = [&] {
        return platform::Vec2{std::uniform_real_distribution<float>(0, 1080)(random),
                              std::uniform_real_distribution<float>(0, 1920)(random)};
    };
    std::string scenes;  // the build indices seen, in the order first reached
    auto frame = [&] {
        session->stepFixed();
        watched.endFrame();
        const std::string index = std::to_string(engine.activeSceneIndex());
        if (scenes.find(index) == std::string::npos) scenes += (scenes.empty() ? "" : ",") + index;
    };
    static const char* kKeys[] = {"F12", "Escape", "Return", "Space", "Left", "Back", "A"};
    using Kind = platform::PointerEvent::Kind;
    for (int i = 0; i < actions; ++i) {
        const double roll = std::uniform_real_distribution<>(0, 1)(random);
        if (roll < 0.45) {
            // A visible button, as a player aims at what they see.
            std::vector<platform::Button*> buttons;
            for (platform::SceneObject* root : engine.roots()) collectButtons(*root, buttons);
            std::erase_if(buttons, [](platform::Button* b) {
                return !platform::isUnderCanvas(*b->sceneObject());
            });
            const platform::Vec2 at =
                buttons.empty()
                    ? point()
                    : platform::canvasRectOf(*buttons[pick(buttons.size())]->sceneObject())
                          .center();
            engine.input().queue({Kind::Down, at});
            engine.input().queue({Kind::Up, at});
        } else if (roll < 0.62) {
            engine.input().queue({Kind::Click, point()});
        } else if (roll < 0.72) {
            // The ad card: its close button (which may not close yet), its body, or watched.
            if (auto close = platform::adnet::closeButtonRect(); close && chance(0.6)) {
                engine.input().queue({Kind::Click, close->center()});
            } else if (chance(0.3)) {
                platform::adnet::rewardShownAd();
            } else {
                engine.input().queue({Kind::Click, {540, 960}});
            }
        } else if (roll < 0.77) {
            engine.input().queueKey(kKeys[pick(std::size(kKeys))]);
        } else if (roll < 0.83) {
            const platform::Vec2 from = point(), to = point();
            engine.input().queue({Kind::Down, from});
            engine.input().queue({Kind::Move, (from + to) * 0.5f});
            engine.input().queue({Kind::Move, to});
            engine.input().queue({Kind::Up, to});
        } else if (roll < 0.85) {
            static const platform::Reachability kNets[] = {
                platform::Reachability::NotReachable,
                platform::Reachability::ReachableViaCarrierDataNetwork,
                platform::Reachability::ReachableViaLocalAreaNetwork};
            platform::overrideReachability(kNets[pick(3)]);
        } else {
            // Let sequences, ads and scene loads run their course for a while.
            const int frames = static_cast<int>(pick(chance(0.2) ? 300 : 40)) + 1;
            for (int f = 0; f < frames; ++f) frame();
            continue;
        }
        frame();
    }
    send(Report::Done, Database::Coins(), scenes);
    platform::setPreferences(nullptr);
    session.reset();
    // A normal exit, so that the sanitizers' leak check runs.
    std::exit(0);
}

std::optional<uint64_t> number(const char* text) {
    uint64_t v = 0;
    const char* end = text + std::strlen(text);
    auto [stop, ec] = std::from_chars(text, end, v);
    if (ec != std::errc() || stop != end) return std::nullopt;
    return v;
}

bool parse(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        auto count = [&](int& out, int least) {
            auto v = hasValue ? number(argv[++i]) : std::nullopt;
            if (!v || *v < static_cast<uint64_t>(least) || *v > 1000000) return false;
            out = static_cast<int>(*v);
            return true;
        };
        if (a == "--seed" && hasValue) {
            auto v = number(argv[++i]);
            if (!v) return false;
            args.seed = *v;
        } else if (a == "--rounds") {
            if (!count(args.rounds, 1)) return false;
        } else if (a == "--actions") {
            if (!count(args.actions, 1)) return false;
        } else if (a == "--kills") {
            if (!count(args.kills, 0)) return false;
        } else if (a == "--coins") {
            if (!count(args.coins, 0)) return false;
        } else if (a == "--round-seconds") {
            int s = 0;
            if (!count(s, 1)) return false;
            args.roundSeconds = s;
        } else if (a == "--data-dir" && hasValue && *argv[i + 1]) {
            args.dataDir = argv[++i];
        } else if (a == "--assets" && hasValue && *argv[i + 1]) {
            args.assets = argv[++i];
        } else if (a == "--verbose") {
            args.verbose = true;
        } else {
            return false;
        }
    }
    return args.kills <= args.rounds;
}

struct RoundResult {
    static RoundResult failed(std::string why) {
        RoundResult r;
        r.ok = false;
        r.why = std::move(why);
        return r;
    }
    bool ok = true;
    std::string why;
    int committed = 0;            // the last balance written that returned
    std::optional<int> inFlight;  // a balance being written when the round ended
    int writes = 0;
    std::string scenes;  // reached by the round
};

// Reads reports until the child is done or the deadline; kills it at `killAt` if given.
RoundResult watchRound(pid_t child, int fd, int startBalance, double limitSeconds,
                       std::optional<double> killAt) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    RoundResult result;
    result.committed = startBalance;
    bool started = false, killed = false;
    while (true) {
        const double waitFor = (killAt && !killed ? *killAt : limitSeconds) - elapsed();
        if (waitFor <= 0) {
            kill(child, SIGKILL);
            if (killAt && !killed) {
                killed = true;
                continue;
            }
            result = RoundResult::failed("the round hung past " +
                                         std::to_string(int(limitSeconds)) + " s");
            break;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(waitFor * 1000) + 1) <= 0) continue;
        Report r{};
        const ssize_t n = read(fd, &r, sizeof r);
        if (n == 0) break;  // the child is gone
        if (n != static_cast<ssize_t>(sizeof r)) continue;
        switch (r.kind) {
            case Report::Start:
                started = true;
                if (r.value != startBalance) {
                    return RoundResult::failed("the game started with " + std::to_string(r.value) +
                                               " coins; the last round left " +
                                               std::to_string(startBalance));
                }
                break;
            case Report::Writing:
                result.inFlight = r.value;
                break;
            case Report::Wrote:
                result.committed = r.value;
                result.inFlight.reset();
                ++result.writes;
                break;
            case Report::Broken:
                result = RoundResult::failed(r.why);
                break;
            case Report::Done:
                result.scenes = r.why;
                break;
        }
        if (!result.ok) break;
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!result.ok) return result;
    if (killed) return result;
    if (!started)
        return RoundResult::failed("the game did not start (exit status " +
                                   std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                                   ")");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return RoundResult::failed(
            WIFSIGNALED(status)
                ? "the game died of signal " + std::to_string(WTERMSIG(status))
                : "the game exited with status " + std::to_string(WEXITSTATUS(status)) +
                      " (a sanitizer report or an error, see above)");
    }
    result.inFlight.reset();
    return result;
}

int storedBalance(const fs::path& data) {
    platform::log::setEchoToStderr(false);
    auto store = platform::openPreferenceStore(data / "prefs.sqlite");
    platform::log::setEchoToStderr(true);
    return store ? store->getInt(kCoinsKey) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::cerr << "usage: shaadi_monkey [--seed N] [--rounds N] [--actions N] [--kills N "
                     "(at most the rounds)] [--coins N] [--data-dir DIR] [--assets DIR] "
                     "[--round-seconds S] "
                     "[--verbose]\n";
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    const fs::path data =
        args.dataDir ? *args.dataDir
                     : fs::temp_directory_path() / ("shaadi-monkey-" + std::to_string(getpid()));
    if (!args.dataDir) fs::remove_all(data);
    std::error_code ec;
    fs::create_directories(data, ec);

    std::mt19937_64 plan(args.seed);
    // Which rounds end in a kill, spread over the run.
    std::vector<bool> killRound(static_cast<size_t>(args.rounds), false);
    for (int k = 0; k < args.kills; ++k) {
        size_t at = 0;
        do at = plan() % killRound.size();
        while (killRound[at]);
        killRound[at] = true;
    }
    {
        platform::log::setEchoToStderr(false);
        auto store = platform::openPreferenceStore(data / "prefs.sqlite");
        platform::log::setEchoToStderr(true);
        if (store && !store->hasKey(kCoinsKey)) store->setInt(kCoinsKey, args.coins);
    }
    int balance = storedBalance(data);
    if (balance < 0) balance = 0;
    int totalWrites = 0;
    for (int round = 0; round < args.rounds; ++round) {
        const uint64_t seed = plan();
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("monkey: pipe");
            return 1;
        }
        std::cout.flush();
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            reportFd = fds[1];
            playRound(args, data, seed, args.actions);
        }
        close(fds[1]);
        std::optional<double> killAt;
        if (killRound[static_cast<size_t>(round)])
            killAt = 0.5 + static_cast<double>(plan() % 4000) / 1000;
        RoundResult result = watchRound(child, fds[0], balance, args.roundSeconds, killAt);
        close(fds[0]);
        const int stored = storedBalance(data);
        if (result.ok && stored != result.committed &&
            !(result.inFlight && stored == *result.inFlight)) {
            result = RoundResult::failed("the store holds " + std::to_string(stored) +
                                         " coins; the last write that returned was " +
                                         std::to_string(result.committed) +
                                         (killAt ? " (the game was killed)" : ""));
        }
        std::cout << "round " << round + 1 << "/" << args.rounds << " seed " << seed
                  << (killAt ? " killed" : "") << ": scenes "
                  << (result.scenes.empty() ? "?" : result.scenes) << ", " << result.writes
                  << " coin writes, balance " << stored
                  << (result.ok ? "" : " - FAILED: " + result.why) << std::endl;
        if (!result.ok) {
            std::cout << "monkey: data folder kept at " << data.string() << "\n";
            return 1;
        }
        balance = stored;
        totalWrites += result.writes;
    }
    std::cout << "monkey: " << args.rounds << " rounds of " << args.actions << " actions ("
              << args.kills << " killed), " << totalWrites
              << " coin writes: no crash, hang, sanitizer report or broken coin rule\n";
    if (!args.dataDir) fs::remove_all(data, ec);
    return 0;
}
