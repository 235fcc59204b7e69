/*
 * Opens the address stored under a key in a JSON settings file; if the file, its JSON or the key
 * is missing or malformed, it logs the reason and opens nothing.
 */
#include "flow/links.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/engine.h"
#include "platform/system/browser.h"
#include "platform/system/log.h"

namespace flow {
namespace {
constexpr std::string_view kLinksFile = "config/links.json";
}

void openConfiguredLink(std::string_view key) {
    const std::string label(kLinksFile);
    std::string why;
    auto path = platform::Engine::current().assets().resolve(kLinksFile, &why);
    if (!path) {
        platform::log::error(label + ": " + why);
        return;
    }
    std::ifstream in(*path);
    // With exceptions turned off, malformed or unreadable input comes back as a discarded value,
    // which the next check catches together with JSON that is not an object.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        platform::log::error(label + ": /: expected one JSON object of addresses");
        return;
    }
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_string()) {
        platform::log::error(label + ": /" + std::string(key) + ": expected an address string");
        return;
    }
    platform::openUrl(it->get<std::string>());
}

}  // namespace flow
