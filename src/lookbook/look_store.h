#pragma once
// The kept looks: one row each in the table "looks" of the preference store's SQLite file,
// beside the picture files in <data dir>/looks/. A picture is written (whole, by rename) before
// its row is committed in one transaction, and a row is deleted before its pictures, so after a
// kill at any moment a look is whole or absent; pictures left without a row are swept away.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/finished_look.h"

struct sqlite3;

namespace lookbook {

struct LookRecord {
    std::int64_t id = 0;
    // Two saves with the same key are one look.
    std::string key;
    std::string screen;
    std::int64_t savedAt = 0;  // seconds since the epoch
    std::vector<core::LookSlot> slots;
    std::string backdrop;
    std::optional<int> playerScore;
    std::optional<int> opponentScore;
    std::string result;
    std::string opponent;
    std::string picture;  // file names in the looks folder
    std::string thumbnail;
};

// "2026-12-23 19:50", local time.
std::string formatSavedAt(std::int64_t savedAt);
// "23 Dec 19:50", local time, for a card's small line.
std::string formatShortDate(std::int64_t savedAt);
// "Won 74 : 51", "Lost 60 : 66", or "Finished" for a look that was not judged.
std::string resultLine(const LookRecord& look);

class LookStore {
  public:
    // The database file must exist and be the game's preference store (the preference store
    // creates it); the table is made on first use. Null with *error set otherwise.
    static std::unique_ptr<LookStore> open(const std::filesystem::path& databaseFile,
                                           const std::filesystem::path& looksFolder,
                                           std::string* error);
    ~LookStore();
    LookStore(const LookStore&) = delete;
    LookStore& operator=(const LookStore&) = delete;

    // Commits the row (its pictures must already be in the folder) and returns its id; a look
    // whose key is already kept is not added again and its id is returned.
    std::optional<std::int64_t> insert(const LookRecord& look, std::string* error);
    // Newest first.
    std::vector<LookRecord> list(std::string* error = nullptr) const;
    std::optional<LookRecord> find(std::int64_t id) const;
    std::optional<LookRecord> newest() const;
    // Deletes the row, then its pictures. False when there is no such look or it failed.
    bool remove(std::int64_t id, std::string* error);
    // Removes files of the folder that no row names and temporaries, older than `minAgeSeconds`
    // (a save under way in another run is left alone).
    int sweepOrphans(double minAgeSeconds);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path pathOf(const std::string& name) const { return folder_ / name; }

  private:
    LookStore(sqlite3* db, std::filesystem::path file, std::filesystem::path folder)
        : db_(db), file_(std::move(file)), folder_(std::move(folder)) {}
    std::vector<LookRecord> select(const std::string& where, std::int64_t arg,
                                   std::string* error) const;

    sqlite3* db_;
    std::filesystem::path file_;
    std::filesystem::path folder_;
};

}  // namespace lookbook
