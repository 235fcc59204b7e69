#pragma once
// An engine over the game's assets with the simulated network pumped at the start of every
// frame, as the program does, and helpers to build an AdsManager from scene text and to read
// the log.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ad_countdown_manager.h"
#include "ads/ads_calling.h"
#include "ads/ads_components.h"
#include "ads/ads_manager.h"
#include "app/game_components.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/engine.h"
#include "platform/services/adnet/mobile_ads.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "platform/system/reachability.h"

// Reaches the manager's steps that no public entry isolates.
class AdsManagerTestAccess {
  public:
    static void DestroyMrec(AdsManager& m) { m.DestroyMrec(); }
    static std::shared_ptr<platform::adnet::RewardedAd> rewardedAd(AdsManager& m) {
        return m.rewardedAd;
    }
    static std::shared_ptr<platform::adnet::InterstitialAd> interstitialAd(AdsManager& m) {
        return m.interstitialAd;
    }
    static std::shared_ptr<platform::adnet::BannerView> bannerView(AdsManager& m) {
        return m.bannerView;
    }
    static std::shared_ptr<platform::adnet::BannerView> mrecView(AdsManager& m) {
        return m.mrecView;
    }
    // The ad a full-screen format's handle holds.
    static std::shared_ptr<platform::adnet::FullScreenAd> held(AdsManager& m,
                                                               platform::adnet::AdFormat format) {
        switch (format) {
            case platform::adnet::AdFormat::AppOpen:
                return m.appOpenAd;
            case platform::adnet::AdFormat::Interstitial:
                return m.interstitialAd;
            case platform::adnet::AdFormat::Rewarded:
                return m.rewardedAd;
            case platform::adnet::AdFormat::RewardedInterstitial:
                return m.rewardedInterstitialAd;
            case platform::adnet::AdFormat::Banner:
                return nullptr;
        }
        return nullptr;
    }
};

namespace ads_testing {

namespace net = platform::adnet;

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Texts of the log lines (optionally only those of one level) that contain any of `needles`.
inline std::vector<std::string> logLinesWith(const std::vector<std::string>& needles) {
    std::vector<std::string> out;
    for (const platform::LogLine& line : platform::log::lines()) {
        for (const std::string& needle : needles) {
            if (line.text.find(needle) != std::string::npos) {
                out.push_back(line.text);
                break;
            }
        }
    }
    return out;
}

// Texts of the log lines that start with any of `prefixes`.
inline std::vector<std::string> logLinesStartingWith(const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const platform::LogLine& line : platform::log::lines()) {
        for (const std::string& prefix : prefixes) {
            if (line.text.starts_with(prefix)) {
                out.push_back(line.text);
                break;
            }
        }
    }
    return out;
}

inline int logCount(const std::string& text) {
    int n = 0;
    for (const platform::LogLine& line : platform::log::lines()) n += line.text == text;
    return n;
}

// Every log line as (level, text), in order.
inline std::vector<std::pair<platform::LogLevel, std::string>> levelledLines() {
    std::vector<std::pair<platform::LogLevel, std::string>> out;
    for (const platform::LogLine& line : platform::log::lines())
        out.emplace_back(line.level, line.text);
    return out;
}

// The level of the first line that is exactly `text`, if any.
inline std::optional<platform::LogLevel> levelOf(const std::string& text) {
    for (const platform::LogLine& line : platform::log::lines()) {
        if (line.text == text) return line.level;
    }
    return std::nullopt;
}

inline int requestCount(net::AdFormat format) {
    int n = 0;
    for (const auto& r : net::recordedRequests()) n += r.format == format;
    return n;
}

class AdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app::registerGameComponents();
        net::resetForTesting();
        net::setSettings(net::instantSettings());
        platform::log::setEchoToStderr(false);
        platform::log::clear();
        store_ = platform::makeMemoryPreferenceStore();
        platform::setPreferences(store_.get());
        platform::overrideReachability(platform::Reachability::ReachableViaLocalAreaNetwork);
        engine_ = std::make_unique<platform::Engine>(platform::EngineConfig{SHAADI_ASSETS, 7});
        engine_->addFrameStartHook([](double now) { net::pumpMainThread(now); });
    }
    void TearDown() override {
        engine_.reset();
        net::resetForTesting();
        platform::setPreferences(nullptr);
        platform::log::setEchoToStderr(true);
    }

    platform::Engine& engine() { return *engine_; }

    // Builds scene objects from text; fails the test on a scene error.
    void build(const std::string& sceneText) {
        std::string error;
        auto roots = engine_->sceneLoader().buildFromText(sceneText, "scenes/test.json", &error);
        ASSERT_TRUE(roots) << error;
        for (auto& root : *roots) engine_->adoptRoot(std::move(root));
    }

    // A manager set up and past its first frames, with the log cleared: where most tests start.
    AdsManager* startManager() {
        AdsManager* manager = addManager();
        manager->InitializeSDK();
        frames();
        platform::log::clear();
        return manager;
    }

    // A manager on its own object with the network's test units configured.
    AdsManager* addManager(bool onMainThread = true, const std::string& name = "Ads",
                           const std::string& extraFields = "") {
        build(R"({"objects": [{"name": ")" + name +
              R"(", "components": [{"type": "AdsManager", "raiseAdEventsOnMainThread": )" +
              (onMainThread ? "true" : "false") + extraFields + R"(,
                "ids": {"appOpen": "sim-test/app-open", "banner": "sim-test/banner",
                        "mrec": "sim-test/banner", "inter": "sim-test/interstitial",
                        "rewarded": "sim-test/rewarded",
                        "rewardedInter": "sim-test/rewarded-interstitial"}}]}]})");
        platform::SceneObject* object = engine_->findPath(name);
        return object ? object->getComponent<AdsManager>() : nullptr;
    }

    // Runs frames; between frames the network's worker finishes what it was given, so work
    // from either delivery thread has reached the manager by the end.
    // Frames of 1/64 s, so that game time sums exactly.
    void frames(int n = 3, double dt = 1.0 / 64) {
        for (int i = 0; i < n; ++i) {
            engine_->step(dt);
            net::drainWorkerForTesting();
        }
        engine_->step(dt);
    }
    // Advances game time in frames of 1/64 s.
    void advance(double seconds) {
        const long n = std::lround(seconds * 64);
        for (long i = 0; i < n; ++i) {
            engine_->step(1.0 / 64);
            net::drainWorkerForTesting();
        }
    }

    std::unique_ptr<platform::PreferenceStore> store_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace ads_testing
