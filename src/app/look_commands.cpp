#include "app/look_commands.h"

#include <fmt/format.h>

#include <charconv>
#include <iostream>

#include "lookbook/look_card.h"
#include "lookbook/look_keeper.h"
#include "lookbook/look_store.h"

namespace app {
namespace fs = std::filesystem;

std::optional<std::int64_t> parseLookId(const std::string& text) {
    std::int64_t id = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, id);
    if (ec != std::errc() || at != end || id <= 0) return std::nullopt;
    return id;
}

int runLookCommand(const Options& options) {
    auto fail = [](const std::string& why) {
        std::cerr << "shaadi: " << why << "\n";
        return 2;
    };
    const fs::path dataDir = options.dataDir ? *options.dataDir : defaultDataDir();
    if (dataDir.empty()) return fail("no data folder: pass --data-dir DIR");
    const fs::path database = lookbook::databaseIn(dataDir);
    std::error_code ec;
    const bool saved = fs::exists(database, ec);
    std::string why;
    std::unique_ptr<lookbook::LookStore> store;
    if (saved) {
        store = lookbook::LookStore::open(database, lookbook::looksFolderIn(dataDir), &why);
        if (!store) return fail("cannot read the kept looks: " + why);
    }

    if (options.listLooks) {
        const auto looks = store ? store->list(&why) : std::vector<lookbook::LookRecord>{};
        if (!why.empty()) return fail("cannot read the kept looks: " + why);
        if (looks.empty()) std::cout << "No looks kept yet.\n";
        for (const lookbook::LookRecord& look : looks) {
            std::cout << fmt::format("{}\t{}\t{}\t{}\n", look.id,
                                     lookbook::formatSavedAt(look.savedAt), look.screen,
                                     lookbook::resultLine(look));
        }
        return 0;
    }

    const std::optional<std::int64_t> id = parseLookId(*options.exportLookId);
    if (!id)
        return fail(
            fmt::format("--export-look expects a look id (a number, see --list-looks), "
                        "not \"{}\"",
                        *options.exportLookId));
    const std::optional<lookbook::LookRecord> look = store ? store->find(*id) : std::nullopt;
    if (!look) return fail(fmt::format("there is no look {} (see shaadi --list-looks)", *id));
    const auto written = lookbook::exportCard(*store, *look, chooseAssetsDir(options),
                                              *options.exportLookFile, &why);
    if (!written) return fail(why);
    std::cout << written->string() << "\n";
    return 0;
}

}  // namespace app
