#pragma once
// The preference store: coins, switches and unlock records by case-sensitive key. The file
// store is a small SQLite database; every write is committed before the call returns, so a
// killed game loses no write that returned and never corrupts the file. A write does not wait
// for the disk: a power cut or a system crash may lose the last writes, never the file.
//
// A key holds one value, an integer or a string; writing either kind replaces the other.
// Reading an integer from a string-valued key gives 0, and reading a string from an
// integer-valued key gives the fallback, so a mistyped read looks like an absent key.
// Keys are any bytes (spaces, quotes, slashes, non-ASCII, empty); they are always bound as
// parameters, never pasted into SQL. The game never deletes keys.
//
// Use from the main thread only, like the rest of the game code; opening may happen on another
// thread, with the store handed over once it is open.
#include <filesystem>
#include <functional>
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
    // True once the value is committed. False when it could not be stored (a full disk, a
    // read-only store, playing without saving): the value still reads back for the rest of
    // the run, later writes try the disk again (and take the unsaved values along), and the
    // write-failure listener hears of it.
    virtual bool setInt(const std::string& key, int value) = 0;
    virtual bool setString(const std::string& key, const std::string& value) = 0;
    virtual bool hasKey(const std::string& key) const = 0;
};

// Same semantics as the file store, kept in memory; for unit tests. Every write succeeds.
std::unique_ptr<PreferenceStore> makeMemoryPreferenceStore();
// A memory store for playing without saving: reads and writes work for the run, but every
// write reports that it was not stored.
std::unique_ptr<PreferenceStore> makeUnsavedPreferenceStore();

// Opens or creates the store file (and its folder).
// - A new store is made whole under another name and put in place only where no file is yet;
//   it reaches the disk on a thread of its own, and the first write waits for that, so opening
//   one waits for no disk and no write is committed to a store that a power cut could lose.
// - A store that takes writes has its journal started on a thread of its own as well (the one
//   flush a run's first write would otherwise wait for); the first write waits for that too.
// - A file that SQLite reports as not a database or corrupt (or that fails the integrity
//   check, or is another program's database) is moved aside to "<name>.broken-<UTC
//   timestamp>" with its -wal/-shm files, reported in one error line naming both paths, and
//   replaced by an empty store; it is never overwritten.
// - A store that is intact but may only be read is opened read-only: the player's progress
//   shows, nothing is saved, one error line says so.
// - Any other failure (disk I/O error, full disk, no permission, held by another process, a
//   folder in the way) leaves every file where it is; null is returned after one error line
//   saying the game plays without saving (callers then use makeUnsavedPreferenceStore).
// - Journal files left without their store (a kill while moving a store aside, a player who
//   deleted only the main file) join the store they belong to, or are moved aside, before
//   anything is opened; a new store never replays or truncates them.
std::unique_ptr<PreferenceStore> openPreferenceStore(const std::filesystem::path& file);

// Hears of every write that could not be stored, on the caller's thread; null stops it.
void setWriteFailureListener(std::function<void(const std::string& why)> listener);

// The store game code reads and writes. Not owned; until set (or after setting null) it is a
// process-wide memory store.
PreferenceStore& preferences();
void setPreferences(PreferenceStore* store);

}  // namespace platform
