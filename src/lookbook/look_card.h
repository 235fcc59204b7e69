#pragma once
// A kept look as one portrait card to share (1080 x 1920): the game's title ribbon, the look's
// picture, its date, screen and result, and the items it wears by the names a player reads.
// Cards go to the pictures folder and never replace a file that is there.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lookbook/look_store.h"

namespace lookbook {

inline constexpr int kCardWidth = 1080;
inline constexpr int kCardHeight = 1920;

// Item names by sprite stem, from config/item_names.json of the assets folder.
class ItemNames {
  public:
    // An unreadable table is logged once and names nothing.
    static ItemNames load(const std::filesystem::path& assetsDir);
    // The name of the item whose sprite is at `spritePath`, or empty for a layer that is no item.
    std::string nameOf(const std::string& spritePath) const;
    void add(std::string stem, std::string name) { names_[std::move(stem)] = std::move(name); }

  private:
    std::map<std::string, std::string, std::less<>> names_;
};

// The items a look shows, by name, in layer order, each once.
std::vector<std::string> itemsOf(const LookRecord& look, const ItemNames& names);
// "Bridal match", "Wedding challenge", "Mehndi", "Wedding cake", "Stage decoration".
std::string screenTitle(const std::string& screen);

// $XDG_PICTURES_DIR/Shaadi Stylist, else ~/Pictures/Shaadi Stylist; empty when neither names one.
std::filesystem::path picturesFolder();
// `wanted` when it is free, else "<stem> (2)<ext>", "<stem> (3)<ext>", ...
std::filesystem::path freePathFor(const std::filesystem::path& wanted);

// Draws the card of `look` (its picture read from `store`) and writes it to `wanted`, or the
// next free name beside it, creating the folder; never replaces a file. The path written, or
// nothing with *error set.
std::optional<std::filesystem::path> exportCard(const LookStore& store, const LookRecord& look,
                                                const std::filesystem::path& assetsDir,
                                                const std::filesystem::path& wanted,
                                                std::string* error);
// The card's file name in the pictures folder: "look-<id>-<date>.png".
std::string cardFileName(const LookRecord& look);

}  // namespace lookbook
