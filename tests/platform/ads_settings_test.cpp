// Reading the ad network settings: the shipped file, partial files, and clear errors that name
// the JSON pointer of what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/adnet/mobile_ads.h"
#include "platform/system/log.h"
#include "scratch_dir.h"

namespace adnet = platform::adnet;
namespace fs = std::filesystem;

namespace {

// The settings and the log are process-wide, so each test resets the network before and after
// itself and starts from an empty log. That lets a test count log lines and know they are its own.
class AdSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        adnet::resetForTesting();
        platform::log::setEchoToStderr(false);
        platform::log::clear();
    }
    void TearDown() override { adnet::resetForTesting(); }
    // Writes into the test's scratch folder. Two calls with the same name share one path and the
    // later text replaces the earlier, so a test needing two files at once must pass a second
    // name.
    fs::path write(const std::string& text, const std::string& name = "ads.json") {
        const fs::path path = dir / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed to a reader.
        std::ofstream(path) << text;
        return path;
    }
    // Must stay declared above `dir`: members initialise in declaration order, and `dir` is built
    // from this object's path.
    scratch::ScratchDir scratch_{"ads-settings"};
    const fs::path dir = scratch_.path();
};

TEST_F(AdSettingsTest, ShippedFileMatchesTheBuiltInDefaults) {
    ASSERT_TRUE(adnet::loadSettings(fs::path(SHAADI_ASSETS) / "ads.json"));
    EXPECT_EQ(adnet::currentSettings(), adnet::defaultSettings());
    // A good file must load silently; even one warning line would fail this.
    EXPECT_EQ(platform::log::lineCount(), 0u);
}

TEST_F(AdSettingsTest, PartialFileKeepsDefaultsForWhatItLeavesOut) {
    const auto result = adnet::parseSettings(R"({
        "seed": 42,
        "formats": {"rewarded": {"fillRate": 0.25, "latency": [1, 2],
                                 "reward": {"type": "gems", "amount": 3}, "watchSeconds": 8}},
        "faults": {"rewardTwice": true},
        "units": {"shaadi/prod/rewarded": "rewarded"}
    })");
    // ASSERT rather than EXPECT, because the next line dereferences the result and must not run
    // when parsing failed.
    ASSERT_TRUE(result.settings) << result.error;
    const adnet::AdSettings& s = *result.settings;
    const adnet::FormatSettings& rewarded = s.format(adnet::AdFormat::Rewarded);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_DOUBLE_EQ(rewarded.fillRate, 0.25);
    // The JSON pair [1, 2] is split into two fields, the first number as the minimum and the
    // second as the maximum.
    EXPECT_DOUBLE_EQ(rewarded.latencyMin, 1);
    EXPECT_DOUBLE_EQ(rewarded.latencyMax, 2);
    EXPECT_EQ(rewarded.rewardType, "gems");
    EXPECT_DOUBLE_EQ(rewarded.rewardAmount, 3);
    EXPECT_TRUE(rewarded.grantsReward);
    EXPECT_DOUBLE_EQ(rewarded.watchSeconds, 8);
    EXPECT_TRUE(s.faults.rewardTwice);
    // Setting one fault must leave its neighbours at their defaults.
    EXPECT_FALSE(s.faults.rewardNever);
    EXPECT_EQ(s.units.at("shaadi/prod/rewarded"), adnet::AdFormat::Rewarded);
    EXPECT_EQ(s.format(adnet::AdFormat::Banner),
              adnet::defaultSettings().format(adnet::AdFormat::Banner));
}

TEST_F(AdSettingsTest, BadValuesAreNamedByTheirPointer) {
    // Each pair holds the input text and a fragment the error must contain. The fragment is
    // searched for, not compared whole, so a message may carry more around it. The last case nests
    // 300 arrays inside one object, 301 levels against a limit of 200; 1e400 is valid JSON grammar
    // but too large for a double, which ends near 1.8e308.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[1, 2]", "/: must be an object"},
        {R"({"sed": 1})", "/sed: unknown key"},
        {R"({"seed": -3})", "/seed: must be a whole number"},
        {R"({"formats": {"popup": {}}})", "/formats/popup: unknown format"},
        {R"({"formats": {"banner": {"fillRate": 1.5}}})",
         "/formats/banner/fillRate: must be a number from 0 to 1"},
        {R"({"formats": {"banner": {"fillRate": "all"}}})",
         "/formats/banner/fillRate: must be a number"},
        {R"({"formats": {"interstitial": {"latency": [2, 1]}}})",
         "/formats/interstitial/latency: max must not be below min"},
        {R"({"formats": {"interstitial": {"latency": 1}}})",
         "/formats/interstitial/latency: must be [min, max]"},
        {R"({"formats": {"interstitial": {"reward": {"amount": 1}}}})",
         "/formats/interstitial/reward: only rewarded formats"},
        {R"({"formats": {"rewarded": {"paid": {"value": 1.5}}}})",
         "/formats/rewarded/paid/value: must be a whole number"},
        {R"({"faults": {"rewardTwice": "yes"}})", "/faults/rewardTwice: must be true or false"},
        {R"({"units": {"x": "popup"}})", "/units/x: unknown format"},
        {R"({"adapters": {"x": "maybe"}})", "/adapters/x: must be \"ready\" or \"not-ready\""},
        {R"({"seed": 1,)", "not valid JSON"},
        {R"({"formats": {"banner": {"fillRate": 1e400}}})",
         "/formats/banner/fillRate: the number 1e400 is out of range"},
        {R"({"formats": {"rewarded": {"latency": [0, -1e999]}}})",
         "/formats/rewarded/latency/1: the number -1e999 is out of range"},
        {R"({"units": )" + std::string(300, '[') + std::string(300, ']') + "}",
         "nests deeper than 200 levels"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const auto result = adnet::parseSettings(text);
        EXPECT_FALSE(result.settings);
        EXPECT_NE(result.error.find(expected), std::string::npos) << result.error;
    }
}

TEST_F(AdSettingsTest, BrokenOrMissingFileLogsOneLineAndFallsBackToDefaults) {
    for (const fs::path& path :
         {write(R"({"formats": {"banner": {"fillRate": 2}}})"),
          write(R"({"initializeLatency": 1e400})", "overflow.json"), dir / "missing.json"}) {
        SCOPED_TRACE(path.string());
        // Non-default settings are put in place before each load, so that finding the defaults
        // afterwards shows the failed load replaced them rather than left them alone.
        adnet::AdSettings odd = adnet::defaultSettings();
        odd.seed = 99;
        adnet::setSettings(odd);
        // Cleared after the setup calls, so the count below covers only what loadSettings logs.
        platform::log::clear();
        EXPECT_FALSE(adnet::loadSettings(path));
        EXPECT_EQ(adnet::currentSettings(), adnet::defaultSettings());
        const auto lines = platform::log::lines();
        // Stops here on a wrong count, since the checks below index the first line.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, platform::LogLevel::Error);
        EXPECT_NE(lines[0].text.find(path.string()), std::string::npos) << lines[0].text;
    }
}

}  // namespace
