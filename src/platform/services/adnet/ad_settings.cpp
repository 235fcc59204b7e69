/*
 * Builds the simulated network's settings from built-in values or JSON text and installs them.
 * parseSettings() parses the text and passes the tree to readSettings(), which starts from
 * defaultSettings() and overwrites what the keys name. The small readers check each value and
 * throw through fail(); parseSettings() turns that into an error string. Since the values are
 * collected in a local object, a bad document yields no partly applied settings. loadSettings()
 * then installs either the parsed result or the defaults in SimulatedNetwork.
 */
#include "platform/services/adnet/ad_settings.h"

#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/data/json_text.h"
#include "platform/services/adnet/simulated_network.h"
#include "platform/system/log.h"

namespace platform::adnet {
namespace {

using nlohmann::json;

// Carries the place and the reason of a rejected value from fail() to parseSettings(). It does not
// derive from std::exception, so it needs its own catch clause there.
struct ParseError {
    std::string pointer;
    std::string message;
};

[[noreturn]] void fail(const std::string& pointer, const std::string& message) {
    // The root is addressed by an empty pointer, shown as "/" so that the message still names a
    // place: "/: must be an object".
    throw ParseError{pointer.empty() ? "/" : pointer, message};
}

void expectObject(const json& value, const std::string& pointer) {
    if (!value.is_object()) fail(pointer, "must be an object");
}

// Turns a misspelt key into an error instead of a silently kept default: "filRate" in the banner
// section gives "/formats/banner/filRate: unknown key". Call expectObject() first, so that the
// value is known to have keys.
void rejectUnknownKeys(const json& object, const std::string& pointer,
                       std::initializer_list<const char*> known) {
    const std::set<std::string> allowed(known.begin(), known.end());
    for (const auto& [key, value] : object.items()) {
        if (!allowed.contains(key)) fail(pointer + "/" + key, "unknown key");
    }
}

double readNumber(const json& value, const std::string& pointer, double min, double max) {
    if (!value.is_number()) fail(pointer, "must be a number");
    const double number = value.get<double>();
    // Both limits are allowed values, so a rate may be exactly 0 or 1.
    if (number < min || number > max) {
        fail(pointer, fmt::format("must be a number from {} to {}", min, max));
    }
    return number;
}

bool readBool(const json& value, const std::string& pointer) {
    if (!value.is_boolean()) fail(pointer, "must be true or false");
    return value.get<bool>();
}

std::string readString(const json& value, const std::string& pointer) {
    if (!value.is_string()) fail(pointer, "must be a string");
    return value.get<std::string>();
}

// One hour, the upper limit for each duration read from the JSON.
constexpr double kMaxSeconds = 3600;

// Expects out to hold the defaults already, since only keys that are present change a field. When
// a check fails midway, out keeps the fields written so far; readSettings() passes part of its
// local object, which is then discarded.
void readFormat(const json& value, const std::string& pointer, AdFormat format,
                FormatSettings& out) {
    expectObject(value, pointer);
    rejectUnknownKeys(value, pointer,
                      {"fillRate", "latency", "loadFailureRate", "openFailureRate", "paid",
                       "reward", "watchSeconds", "closeAfterSeconds"});
    if (value.contains("fillRate"))
        out.fillRate = readNumber(value["fillRate"], pointer + "/fillRate", 0, 1);
    if (value.contains("latency")) {
        const json& latency = value["latency"];
        const std::string p = pointer + "/latency";
        // The size is checked before the indexing below, because reading past the end of a const
        // json array is undefined.
        if (!latency.is_array() || latency.size() != 2) fail(p, "must be [min, max] in seconds");
        out.latencyMin = readNumber(latency[0], p + "/0", 0, kMaxSeconds);
        out.latencyMax = readNumber(latency[1], p + "/1", 0, kMaxSeconds);
        // Equal ends are accepted: [0.5, 0.5] passes, [0.8, 0.3] fails.
        if (out.latencyMax < out.latencyMin) fail(p, "max must not be below min");
    }
    if (value.contains("loadFailureRate")) {
        out.loadFailureRate =
            readNumber(value["loadFailureRate"], pointer + "/loadFailureRate", 0, 1);
    }
    if (value.contains("openFailureRate")) {
        out.openFailureRate =
            readNumber(value["openFailureRate"], pointer + "/openFailureRate", 0, 1);
    }
    if (value.contains("paid")) {
        const json& paid = value["paid"];
        const std::string p = pointer + "/paid";
        expectObject(paid, p);
        rejectUnknownKeys(paid, p, {"value", "currency"});
        if (paid.contains("value")) {
            // The type test comes first, so get() runs only on an integer. A value written as
            // 1500.0 is a floating-point number to the JSON library and is refused. An unsigned
            // value too large for int64_t turns negative in the conversion and is refused as well.
            if (!paid["value"].is_number_integer() || paid["value"].get<int64_t>() < 0) {
                fail(p + "/value", "must be a whole number of micros, 0 or more");
            }
            out.paidValue = paid["value"].get<int64_t>();
        }
        if (paid.contains("currency"))
            out.currencyCode = readString(paid["currency"], p + "/currency");
    }
    if (value.contains("reward")) {
        const json& reward = value["reward"];
        const std::string p = pointer + "/reward";
        // For other formats the key itself is an error, even with an empty object as its value.
        if (!isRewardedFormat(format)) fail(p, "only rewarded formats grant rewards");
        expectObject(reward, p);
        rejectUnknownKeys(reward, p, {"granted", "type", "amount"});
        if (reward.contains("granted"))
            out.grantsReward = readBool(reward["granted"], p + "/granted");
        if (reward.contains("type")) out.rewardType = readString(reward["type"], p + "/type");
        if (reward.contains("amount"))
            out.rewardAmount = readNumber(reward["amount"], p + "/amount", 0, 1e9);
    }
    if (value.contains("watchSeconds")) {
        if (!isRewardedFormat(format))
            fail(pointer + "/watchSeconds", "only rewarded formats are watched");
        out.watchSeconds =
            readNumber(value["watchSeconds"], pointer + "/watchSeconds", 0, kMaxSeconds);
    }
    if (value.contains("closeAfterSeconds")) {
        out.closeAfterSeconds =
            readNumber(value["closeAfterSeconds"], pointer + "/closeAfterSeconds", 0, kMaxSeconds);
    }
}

AdSettings readSettings(const json& root) {
    // Starting from the defaults is what lets a file name only the values it changes; an empty
    // object gives exactly defaultSettings().
    AdSettings settings = defaultSettings();
    expectObject(root, "");
    rejectUnknownKeys(root, "",
                      {"seed", "initializeLatency", "adapters", "formats", "faults", "units"});
    if (root.contains("seed")) {
        // The library stores a parsed non-negative integer as unsigned, so -1 and 1.0 are both
        // refused.
        if (!root["seed"].is_number_unsigned()) fail("/seed", "must be a whole number, 0 or more");
        settings.seed = root["seed"].get<uint64_t>();
    }
    if (root.contains("initializeLatency")) {
        settings.initializeLatency =
            readNumber(root["initializeLatency"], "/initializeLatency", 0, kMaxSeconds);
    }
    if (root.contains("adapters")) {
        const json& adapters = root["adapters"];
        expectObject(adapters, "/adapters");
        // The adapters section replaces the built-in list as a whole, unlike formats, where values
        // left out survive. Naming a single adapter therefore drops both built-in ones, and an
        // empty object leaves none.
        settings.adapters.clear();
        for (const auto& [name, state] : adapters.items()) {
            const std::string text = readString(state, "/adapters/" + name);
            if (text != "ready" && text != "not-ready")
                fail("/adapters/" + name, "must be \"ready\" or \"not-ready\"");
            AdapterStatus status;
            status.initializationState =
                text == "ready" ? AdapterState::Ready : AdapterState::NotReady;
            status.description = text == "ready" ? "Ready." : "Adapter not ready.";
            settings.adapters[name] = status;
        }
    }
    if (root.contains("formats")) {
        const json& formats = root["formats"];
        expectObject(formats, "/formats");
        for (const auto& [name, value] : formats.items()) {
            const std::optional<AdFormat> format = adFormatFromName(name);
            if (!format)
                fail("/formats/" + name,
                     "unknown format (app-open, banner, interstitial, rewarded, "
                     "rewarded-interstitial)");
            // settings.format() returns a reference, so readFormat() edits the entry in place.
            // Formats that the file does not name are left as they were.
            readFormat(value, "/formats/" + name, *format, settings.format(*format));
        }
    }
    if (root.contains("faults")) {
        const json& faults = root["faults"];
        expectObject(faults, "/faults");
        rejectUnknownKeys(faults, "/faults",
                          {"rewardTwice", "rewardNever", "rewardAfterClose", "eventsAfterDestroy"});
        // The defaults leave the four switches off, so a fault is active only if the file sets it
        // to true.
        FaultSettings& f = settings.faults;
        if (faults.contains("rewardTwice"))
            f.rewardTwice = readBool(faults["rewardTwice"], "/faults/rewardTwice");
        if (faults.contains("rewardNever"))
            f.rewardNever = readBool(faults["rewardNever"], "/faults/rewardNever");
        if (faults.contains("rewardAfterClose"))
            f.rewardAfterClose = readBool(faults["rewardAfterClose"], "/faults/rewardAfterClose");
        if (faults.contains("eventsAfterDestroy"))
            f.eventsAfterDestroy =
                readBool(faults["eventsAfterDestroy"], "/faults/eventsAfterDestroy");
    }
    if (root.contains("units")) {
        const json& units = root["units"];
        expectObject(units, "/units");
        for (const auto& [unit, formatName] : units.items()) {
            const std::string p = "/units/" + unit;
            // JSON permits an empty key, so it has to be refused explicitly.
            if (unit.empty()) fail(p, "a unit identifier must not be empty");
            // A value that is not a string already fails inside readString(); the check below
            // handles strings that name no format.
            const std::optional<AdFormat> format = adFormatFromName(readString(formatName, p));
            if (!format) fail(p, "unknown format");
            settings.units[unit] = *format;
        }
    }
    return settings;
}

}  // namespace

const char* testUnitId(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return kTestAppOpenUnit;
        case AdFormat::Banner:
            return kTestBannerUnit;
        case AdFormat::Interstitial:
            return kTestInterstitialUnit;
        case AdFormat::Rewarded:
            return kTestRewardedUnit;
        case AdFormat::RewardedInterstitial:
            return kTestRewardedInterstitialUnit;
    }
    return "";
}

// The base for both readSettings() and instantSettings(), so a change here also alters the outcome
// of settings files that omit the key. Latencies are in seconds and paid values in micros: 1500
// stands for 0.0015 of the currency unit. Fill and failure rates keep their initializers, so
// requests are always filled and nothing fails by chance.
AdSettings defaultSettings() {
    AdSettings s;
    s.seed = 1;
    s.initializeLatency = 0.2;
    s.adapters["sim.MediationPartner"] = {AdapterState::NotReady, "Adapter not ready.", 0};
    s.adapters["sim.SimulatedNetwork"] = {AdapterState::Ready, "Ready.", 0};

    FormatSettings& appOpen = s.format(AdFormat::AppOpen);
    appOpen.latencyMin = 0.3;
    appOpen.latencyMax = 0.8;
    appOpen.paidValue = 1500;

    FormatSettings& banner = s.format(AdFormat::Banner);
    banner.latencyMin = 0.2;
    banner.latencyMax = 0.6;
    banner.paidValue = 300;

    FormatSettings& inter = s.format(AdFormat::Interstitial);
    inter.latencyMin = 0.5;
    inter.latencyMax = 1.2;
    inter.paidValue = 4000;

    FormatSettings& rewarded = s.format(AdFormat::Rewarded);
    rewarded.latencyMin = 0.5;
    rewarded.latencyMax = 1.5;
    rewarded.paidValue = 6000;
    // The overlay draws its reward countdown only for rewarded formats with this flag set.
    rewarded.grantsReward = true;
    rewarded.rewardType = "coins";
    rewarded.rewardAmount = 10;
    rewarded.watchSeconds = 5;

    FormatSettings& rewardedInter = s.format(AdFormat::RewardedInterstitial);
    rewardedInter.latencyMin = 0.5;
    rewardedInter.latencyMax = 1.5;
    rewardedInter.paidValue = 5000;
    rewardedInter.grantsReward = true;
    rewardedInter.rewardType = "coins";
    rewardedInter.rewardAmount = 5;
    rewardedInter.watchSeconds = 5;
    return s;
}

// Removes the waits for initialization and loading only. watchSeconds stays at 5 for the two
// rewarded formats, so a test that wants the reward by watching must still let game time pass.
AdSettings instantSettings() {
    AdSettings s = defaultSettings();
    s.initializeLatency = 0;
    for (FormatSettings& format : s.formats) {
        format.latencyMin = 0;
        format.latencyMax = 0;
    }
    return s;
}

SettingsParseResult parseSettings(const std::string& jsonText) {
    json root;
    JsonProblem problem;
    // Text that is not usable JSON ends here; problems with keys and values surface as exceptions
    // below. Either way settings is empty and error begins with a pointer.
    if (!parseJsonText(jsonText, root, problem)) {
        return {std::nullopt, problem.pointer + ": " + problem.what};
    }
    try {
        return {readSettings(root), {}};
    } catch (const ParseError& e) {
        return {std::nullopt, e.pointer + ": " + e.message};
    } catch (const std::exception& e) {
        // Catches exceptions other than ParseError, such as those of the JSON library. They carry
        // no pointer of ours, so the root is named.
        return {std::nullopt, std::string("/: ") + e.what()};
    }
}

bool loadSettings(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string problem;
    SettingsParseResult result;
    if (!file) {
        problem = "cannot be read";
    } else {
        std::ostringstream text;
        text << file.rdbuf();
        result = parseSettings(text.str());
        problem = result.error;
    }
    // An unreadable file never fills result, so it takes this same branch as a file that fails to
    // parse.
    if (!result.settings) {
        log::error(fmt::format("Ad network settings {}: {}; using the built-in defaults.",
                               path.string(), problem));
        // Installing the defaults replaces whatever was set before; a failed reload does not keep
        // the earlier settings.
        setSettings(defaultSettings());
        return false;
    }
    setSettings(*result.settings);
    return true;
}

void setSettings(const AdSettings& settings) {
    SimulatedNetwork::get().setSettings(settings);
}
// Returns a copy; changes to it reach the network only through setSettings().
AdSettings currentSettings() {
    return SimulatedNetwork::get().settings();
}

}  // namespace platform::adnet
