/*
 * Draws a kept look as a picture in memory and saves it as a PNG under a name that is still free.
 * exportCard leads: it paints from back to front, gets the item lines from itemsOf and ItemNames,
 * writes a temporary file and links it to the name freePathFor proposes. The name table and the
 * ribbon may be missing and the card is still made, whereas an unreadable look picture or a failed
 * write ends the export with an error text. The other functions supply titles, names and folders.
 */
#include "lookbook/look_card.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/data/assets.h"
#include "platform/display/picture.h"
#include "platform/system/log.h"

namespace lookbook {
namespace fs = std::filesystem;
namespace {

constexpr platform::Color kMaroon{0.478f, 0.122f, 0.239f, 1};
constexpr platform::Color kIvory{1.0f, 0.965f, 0.914f, 1};
constexpr platform::Color kGold{0.847f, 0.627f, 0.192f, 1};
constexpr platform::Color kInk{0.29f, 0.102f, 0.173f, 1};

std::string stemOf(const std::string& path) {
    return fs::path(path).stem().string();
}

}  // namespace

ItemNames ItemNames::load(const fs::path& assetsDir) {
    ItemNames names;
    const fs::path file = assetsDir / "config" / "item_names.json";
    std::ifstream in(file);
    // Exceptions are turned off for the parse, so broken JSON gives a discarded value. That is no
    // object, and neither is the null used for an unopened file, so one test covers both cases.
    const nlohmann::json table = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!table.is_object()) {
        platform::log::error("Lookbook: item names could not be read from " + file.string());
        return names;
    }
    // An entry whose value is not a string is passed over, and the rest of the table still loads.
    for (const auto& [stem, name] : table.items())
        if (name.is_string()) names.add(stem, name.get<std::string>());
    return names;
}

// Folder and extension play no part in the lookup: "sprites/ui/ribbon_header.svg" is searched as
// "ribbon_header". Sprites with the same stem in different folders therefore share one name.
std::string ItemNames::nameOf(const std::string& spritePath) const {
    const auto it = names_.find(stemOf(spritePath));
    return it == names_.end() ? "" : it->second;
}

std::vector<std::string> itemsOf(const LookRecord& look, const ItemNames& names) {
    std::vector<std::string> out;
    // Duplicates are judged by name, not by sprite, so an item drawn as two layers with the same
    // name is listed once, at its first position.
    std::set<std::string> seen;
    for (const core::LookSlot& slot : look.slots) {
        if (!slot.shown) continue;
        const std::string name = names.nameOf(slot.sprite);
        if (!name.empty() && seen.insert(name).second) out.push_back(name);
    }
    // The backdrop is kept outside the slots and is added last, under the same duplicate rule.
    if (!look.backdrop.empty()) {
        const std::string name = names.nameOf(look.backdrop);
        if (!name.empty() && seen.insert(name).second) out.push_back(name);
    }
    return out;
}

std::string screenTitle(const std::string& screen) {
    if (screen == "bridal") return "Bridal match";
    if (screen == "wedding") return "Wedding challenge";
    if (screen == "mehndi") return "Mehndi";
    if (screen == "cake") return "Wedding cake";
    if (screen == "stage") return "Stage decoration";
    // An unlisted screen word is shown as it is, so the card still has a title.
    return screen;
}

fs::path picturesFolder() {
    // A variable that is set but empty counts as unset; otherwise the result would be a path
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg)
        return fs::path(xdg) / "Shaadi Stylist";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / "Pictures" / "Shaadi Stylist";
    return {};
}

// The answer holds only for the moment of the check, as another program can take the name right
// after. exportCard therefore relies on link, not on this result, to avoid replacing a file.
fs::path freePathFor(const fs::path& wanted) {
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link whose target is gone still counts
    // as a taken name.
    if (!fs::exists(fs::symlink_status(wanted, ec))) return wanted;
    const fs::path folder = wanted.parent_path();
    const std::string stem = wanted.stem().string(), ext = wanted.extension().string();
    for (int n = 2;; ++n) {
        fs::path candidate = folder / fmt::format("{} ({}){}", stem, n, ext);
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

// The date is the day in the machine's local time zone, so the same look can get another date in
// its name on a machine set to a different zone.
std::string cardFileName(const LookRecord& look) {
    const std::time_t t = static_cast<std::time_t>(look.savedAt);
    std::tm local{};
    localtime_r(&t, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return fmt::format("look-{}-{}.png", look.id, date);
}

std::optional<fs::path> exportCard(const LookStore& store, const LookRecord& look,
                                   const fs::path& assetsDir, const fs::path& wanted,
                                   std::string* error) {
    // Every later failure leaves through here; `error` may be null, and then the text is dropped.
    // Picture::create is handed `error` directly, so its failure returns without this helper.
    auto fail = [&](std::string why) -> std::optional<fs::path> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    auto card = platform::Picture::create(kCardWidth, kCardHeight, error);
    if (!card) return std::nullopt;
    card->fill(kMaroon);
    // A gold frame round an ivory sheet.
    card->fillRect({30, 30, kCardWidth - 60.0f, kCardHeight - 60.0f}, kGold, 40);
    // Inset 12 px further than the gold rectangle on each side, which leaves a gold border 12 px
    // wide.
    card->fillRect({42, 42, kCardWidth - 84.0f, kCardHeight - 84.0f}, kIvory, 32);

    platform::Assets assets(assetsDir);
    if (const platform::Sprite* ribbon = assets.sprite("sprites/ui/ribbon_header.svg"))
        card->drawSprite(*ribbon, {140, 60, 800, 160});
    card->drawText("Shaadi Stylist", 64, kIvory, {140, 70, 800, 130},
                   platform::render::TextAlignment::Center, 0, true);

    const platform::Rect frame{195, 250, 690, 1180};
    // Painted before the picture and 10 px larger on each side (710 x 1200 behind 690 x 1180), so
    // it shows as a border.
    card->fillRect({frame.x - 10, frame.y - 10, frame.w + 20, frame.h + 20}, kGold, 18);
    if (!card->drawImageFile(store.pathOf(look.picture), frame, true))
        return fail(fmt::format("the picture of look {} cannot be read ({})", look.id,
                                store.pathOf(look.picture).string()));

    card->drawText(screenTitle(look.screen) + "  ·  " + resultLine(look), 46, kMaroon,
                   {60, 1450, 960, 70}, platform::render::TextAlignment::Center, 0, true);
    card->drawText((look.opponent.empty() ? "" : "against " + look.opponent + "  ·  ") +
                       formatSavedAt(look.savedAt),
                   36, kInk, {60, 1515, 960, 50});

    const std::vector<std::string> items = itemsOf(look, ItemNames::load(assetsDir));
    // Rounded up, so the left column takes the odd item: 7 items give 4 on the left and 3 on the
    // right. The fifth, i = 4, then starts the right column at x = 560, y = 1590.
    const size_t perColumn = (items.size() + 1) / 2;
    for (size_t i = 0; i < items.size() && i < 20; ++i) {
        const float column = i < perColumn ? 0 : 1;
        const float row = static_cast<float>(i < perColumn ? i : i - perColumn);
        card->drawText(items[i], 36, kInk, {110 + column * 450, 1590 + row * 44, 430, 44},
                       platform::render::TextAlignment::Left);
    }

    std::error_code ec;
    // A bare file name has no parent, and create_directories needs a real folder, so the current
    // one is named explicitly.
    const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    fs::create_directories(folder, ec);
    if (ec)
        return fail(fmt::format("cannot create the folder {}: {}", folder.string(), ec.message()));
    // Written under a name of its own, then linked to a free name: link never replaces a file,
    // so a file that appears meanwhile is not lost either.
    const fs::path temporary =
        folder / fmt::format(".{}.{}.part", wanted.filename().string(), ::getpid());
    // The temporary file sits in the target's folder because a hard link cannot cross file
    // systems. The process id in its name keeps two running programs from writing to the same one.
    std::string why;
    if (!card->savePng(temporary, &why))
        return fail(fmt::format("cannot write to the folder {}: {}", folder.string(), why));
    // EEXIST means the name was taken between the check and the link, so the next round looks for
    // a new one. The limit keeps this from going on forever.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const fs::path target = freePathFor(wanted);
        // The link gives the finished file a second name, so the card appears under its final name
        // complete. Removing the temporary name then leaves the data in place.
        if (::link(temporary.c_str(), target.c_str()) == 0) {
            fs::remove(temporary, ec);
            return target;
        }
        if (errno != EEXIST) {
            // The text is fetched before the clean-up, because remove can change errno.
            const std::string reason = std::strerror(errno);
            fs::remove(temporary, ec);
            return fail(fmt::format("cannot write {}: {}", target.string(), reason));
        }
    }
    // Reached only when all 1000 rounds lost their name to another file.
    fs::remove(temporary, ec);
    return fail("no free file name beside " + wanted.string());
}

}  // namespace lookbook
