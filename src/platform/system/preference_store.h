#pragma once
// The preference store: coins, switches and unlock records by case-sensitive key. The file
// store is a small SQLite database; every write is committed before the call returns, so a
// killed game loses no write that returned and never corrupts the file.
//
// A key holds one value, an integer or a string; writing either kind replaces the other.
// Reading an integer from a string-valued key gives 0, and reading a string from an
// integer-valued key gives the fallback, so a mistyped read looks like an absent key.
// Keys are any bytes (spaces, quotes, slashes, non-ASCII, empty); they are always bound as
// parameters, never pasted into SQL. The game never deletes keys.
//
// Use from the main thread only, like the rest of the game code.
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;
    // Absent (or string-valued) -> 0.
    virtual int getInt(const std::string& key) const = 0;
    // Absent (or integer-valued) -> fallback.
    virtual std::string getString(const std::string& key,
                                  const std::string& fallback = "") const = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool hasKey(const std::string& key) const = 0;
};

// Same semantics as the file store, kept in memory; for unit tests and as the fallback.
std::unique_ptr<PreferenceStore> makeMemoryPreferenceStore();

// Opens or creates the store file (and its folder). A file that cannot be opened or read (not
// a database, corrupt, fails the integrity check, another schema, a folder, no permission)
// is moved aside to "<name>.broken-<UTC timestamp>" next to it, with its -wal/-shm files,
// reported in one error line naming both paths, and replaced by an empty store; it is never
// overwritten. Returns null, after logging why, only when no store can be made there (an
// unwritable folder, or a broken file that cannot be moved aside); callers then fall back to
// a memory store.
std::unique_ptr<PreferenceStore> openPreferenceStore(const std::filesystem::path& file);

// The store game code reads and writes. Not owned; until set (or after setting null) it is a
// process-wide memory store.
PreferenceStore& preferences();
void setPreferences(PreferenceStore* store);

}  // namespace platform
