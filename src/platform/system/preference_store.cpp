#include "platform/system/preference_store.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <future>
#include <limits>
#include <map>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/system/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Marks the file as ours, so another program's database is kept aside rather than reused.
constexpr std::int64_t kApplicationId = 0x53685374;  // "ShSt"
constexpr std::int64_t kSchemaVersion = 1;
// How long a connection waits for another that holds the file.
constexpr int kBusyTimeoutMs = 5000;

// The value column has no declared type, so SQLite keeps integers and text as given.
std::string createSchemaSql() {
    return fmt::format(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
        "WITHOUT ROWID;"
        "PRAGMA application_id = {};"
        "PRAGMA user_version = {};"
        "COMMIT;",
        kApplicationId, kSchemaVersion);
}

std::function<void(const std::string&)>& writeFailureListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}

void reportWriteFailure(const std::string& why) {
    if (auto& listener = writeFailureListener()) listener(why);
}

using Value = std::variant<int, std::string>;

class MemoryPreferenceStore final : public PreferenceStore {
  public:
    explicit MemoryPreferenceStore(bool saves) : saves_(saves) {}
    int getInt(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return 0;
        const int* value = std::get_if<int>(&it->second);
        return value ? *value : 0;
    }
    std::string getString(const std::string& key, const std::string& fallback) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        const std::string* value = std::get_if<std::string>(&it->second);
        return value ? *value : fallback;
    }
    bool setInt(const std::string& key, int value) override { return store(key, value); }
    bool setString(const std::string& key, const std::string& value) override {
        return store(key, value);
    }
    bool hasKey(const std::string& key) const override { return values_.contains(key); }

  private:
    bool store(const std::string& key, Value value) {
        values_[key] = std::move(value);
        if (!saves_) reportWriteFailure("the game is playing without saving");
        return saves_;
    }

    bool saves_;
    std::map<std::string, Value, std::less<>> values_;
};

struct ConnectionCloser {
    void operator()(sqlite3* db) const {
        if (sqlite3_close(db) != SQLITE_OK) {
            log::error(fmt::format("preference store: closing failed: {}", sqlite3_errmsg(db)));
        }
    }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a statement when a call is done with it, so no read stays open between calls (an
// open read would hold back the checkpoint).
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* stmt_;
};

// Why a file cannot serve as the store. Only a file that is not a sound database of ours is
// moved aside; a failure of the machine (I/O, space, permission, another process holding it)
// says nothing about the file, which must then stay exactly where and as it is.
struct OpenFailure {
    std::string why;
    bool corrupt = false;

    void set(sqlite3* db, std::string text, bool damaged = false) {
        // The integrity check answers in several lines; the log line must stay one line.
        std::replace(text.begin(), text.end(), '\n', ' ');
        why = std::move(text);
        const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_OK;
        corrupt = damaged || code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    }
};

// Runs a one-row query and hands its first column to `take`; false (with why) on error.
template <typename Take>
bool queryOne(sqlite3* db, const char* sql, OpenFailure& failure, Take take) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        failure.set(db, sqlite3_errmsg(db));
        return false;
    }
    Statement stmt(raw);
    int rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) {
        failure.set(db,
                    rc == SQLITE_DONE ? fmt::format("no result from {}", sql) : sqlite3_errmsg(db));
        return false;
    }
    take(raw);
    return true;
}

bool queryText(sqlite3* db, const char* sql, std::string& out, OpenFailure& failure) {
    return queryOne(db, sql, failure, [&](sqlite3_stmt* row) {
        const unsigned char* text = sqlite3_column_text(row, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
    });
}

bool queryInt(sqlite3* db, const char* sql, std::int64_t& out, OpenFailure& failure) {
    return queryOne(db, sql, failure,
                    [&](sqlite3_stmt* row) { out = sqlite3_column_int64(row, 0); });
}

// Flushes a file or folder to the disk; why not, or empty.
std::string syncPath(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    const int rc = ::fsync(fd);
    const std::string why = rc == 0 ? "" : std::strerror(errno);
    ::close(fd);
    return why;
}

class SqlitePreferenceStore final : public PreferenceStore {
  public:
    // Null, with the reason, when the file cannot serve as a store.
    static std::unique_ptr<SqlitePreferenceStore> open(const fs::path& file, OpenFailure& failure);

    int getInt(const std::string& key) const override {
        if (const Value* v = unsaved(key))
            return std::holds_alternative<int>(*v) ? std::get<int>(*v) : 0;
        int result = 0;
        readValue(key, [&](sqlite3_stmt* row) {
            if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) return;
            std::int64_t value = sqlite3_column_int64(row, 0);
            if (value >= std::numeric_limits<int>::min() &&
                value <= std::numeric_limits<int>::max()) {
                result = static_cast<int>(value);
            }
        });
        return result;
    }

    std::string getString(const std::string& key, const std::string& fallback) const override {
        if (const Value* v = unsaved(key))
            return std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : fallback;
        std::string result = fallback;
        readValue(key, [&](sqlite3_stmt* row) {
            if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return;
            const unsigned char* text = sqlite3_column_text(row, 0);
            int size = sqlite3_column_bytes(row, 0);
            result.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
        });
        return result;
    }

    bool hasKey(const std::string& key) const override {
        if (unsaved(key)) return true;
        bool found = false;
        readValue(key, [&](sqlite3_stmt*) { found = true; });
        return found;
    }

    bool setInt(const std::string& key, int value) override { return write(key, value); }
    bool setString(const std::string& key, const std::string& value) override {
        return write(key, value);
    }

    bool readOnly() const { return readOnly_; }

    // A store just made under another name and put in place unsynced: its file and the
    // folder's new entry go to the disk on a thread of their own, and the first write waits
    // for them, so opening pays no sync and no write is committed to a store that may vanish.
    void syncInBackground(const fs::path& file) {
        synced_ = std::async(std::launch::async, [file] {
            std::string why = syncPath(file, O_RDONLY);
            const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
            if (why.empty()) why = syncPath(folder, O_RDONLY | O_DIRECTORY);
            return why;
        });
    }

    // The first commit into an empty journal writes and syncs the journal's header, and the
    // journal is empty after every start (closing copies it into the file). A connection of
    // its own pays that on a thread of its own, with a write that changes no value, so the
    // game's first write only appends. Reads never wait for it; the first write does.
    void startJournalInBackground() {
        if (readOnly_ || !wal_) return;
        // A new store's journal starts once the store itself is on the disk, so a power cut
        // never leaves a journal without its store.
        primed_ = std::async(std::launch::async, [file = file_, synced = synced_] {
            if (synced.valid()) synced.wait();
            return startJournal(file);
        });
    }

  private:
    SqlitePreferenceStore(fs::path file, Connection db, Statement select, Statement upsert,
                          bool readOnly, bool wal)
        : file_(std::move(file)),
          db_(std::move(db)),
          select_(std::move(select)),
          upsert_(std::move(upsert)),
          readOnly_(readOnly),
          wal_(wal) {}

    // Why the journal could not be started, or empty.
    static std::string startJournal(const fs::path& file) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        Connection db(raw);
        if (rc != SQLITE_OK) return raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        // The game's connection stays open and checkpoints when it closes.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        const std::string sql = fmt::format(
            "PRAGMA synchronous = NORMAL; BEGIN IMMEDIATE; PRAGMA user_version = {}; COMMIT;",
            kSchemaVersion);
        char* message = nullptr;
        if (sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return "";
        std::string why = message ? message : sqlite3_errmsg(raw);
        sqlite3_free(message);
        return why;
    }

    // Waits for what the open left running in the background, saying once what failed.
    void awaitBackgroundWork() {
        if (synced_.valid()) {
            if (std::string failed = synced_.get(); !failed.empty()) {
                log::error(fmt::format("preference store {}: the new store could not be synced: {}",
                                       file_.string(), failed));
            }
            synced_ = {};
        }
        if (primed_.valid()) {
            if (std::string failed = primed_.get(); !failed.empty()) {
                log::error(fmt::format(
                    "preference store {}: the journal could not be started ahead of the first "
                    "write ({}); that write waits for the disk instead",
                    file_.string(), failed));
            }
        }
    }

    // Outside a transaction each step commits on its own, in the journal before it returns.
    bool commit(const std::string& key, const Value& value, std::string& why) {
        awaitBackgroundWork();
        StatementUse use(upsert_.get());
        bindKey(upsert_.get(), key);
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert_.get(), 2, *number);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(upsert_.get(), 2, text.data(), static_cast<int>(text.size()),
                              SQLITE_STATIC);
        }
        if (sqlite3_step(upsert_.get()) == SQLITE_DONE) return true;
        why = sqlite3_errmsg(db_.get());
        return false;
    }

    bool write(const std::string& key, Value value) {
        if (readOnly_) {
            pending_[key] = std::move(value);
            reportWriteFailure("the preference store may only be read");
            return false;
        }
        std::string why;
        if (!commit(key, value, why)) {
            pending_[key] = std::move(value);
            log::error(fmt::format("preference store {}: could not save {:?}: {}", file_.string(),
                                   key, why));
            reportWriteFailure(why);
            return false;
        }
        pending_.erase(key);
        // The disk takes writes again: what missed it goes now, in key order.
        for (auto it = pending_.begin();
             it != pending_.end() && commit(it->first, it->second, why);)
            it = pending_.erase(it);
        return true;
    }

    // A value that did not reach the disk, if the key has one.
    const Value* unsaved(const std::string& key) const {
        const auto it = pending_.find(key);
        return it == pending_.end() ? nullptr : &it->second;
    }

    static void bindKey(sqlite3_stmt* stmt, const std::string& key) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }

    // Calls `onRow` with the statement on the key's row, if there is one.
    template <typename OnRow>
    void readValue(const std::string& key, OnRow onRow) const {
        StatementUse use(select_.get());
        bindKey(select_.get(), key);
        int rc = sqlite3_step(select_.get());
        if (rc == SQLITE_ROW) {
            onRow(select_.get());
        } else if (rc != SQLITE_DONE) {
            log::error(fmt::format("preference store {}: could not read {:?}: {}", file_.string(),
                                   key, sqlite3_errmsg(db_.get())));
        }
    }

    fs::path file_;
    Connection db_;  // declared before the statements, so it is closed after they finalize
    Statement select_;
    Statement upsert_;
    bool readOnly_;
    bool wal_;                                           // the journal is a write-ahead log
    std::map<std::string, Value, std::less<>> pending_;  // written, not yet on disk
    // Declared after the connection, so closing it (and its checkpoint) waits for these.
    std::shared_future<std::string> synced_;  // why a new store's file did not reach the disk
    std::future<std::string> primed_;         // why the journal could not be started ahead
};

// The journal mode, syncing and (for a new file) the schema: the first writes of an open.
bool prepareForWrites(sqlite3* raw, const fs::path& file, bool fresh, bool& wal,
                      OpenFailure& failure) {
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    std::string mode;
    if (!queryText(raw, "PRAGMA journal_mode = WAL", mode, failure)) return false;
    wal = mode == "wal";
    if (!wal) {
        log::info(
            fmt::format("preference store {}: journal mode is {}, not wal", file.string(), mode));
    }
    char* message = nullptr;
    std::string setup = fresh ? createSchemaSql() : "";
    // A commit is in the journal, in the system's file cache, when it returns, and does not
    // wait for the disk: a killed game loses no write, and the file stays whole through a
    // power cut (checkpoints still sync), but a power cut or a system crash may take the
    // writes since the last checkpoint.
    if (sqlite3_exec(raw, "PRAGMA synchronous = NORMAL", nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(raw, setup.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        failure.set(raw, message ? message : sqlite3_errmsg(raw));
        sqlite3_free(message);
        return false;
    }
    return true;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& file,
                                                                   OpenFailure& failure) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) {
        failure.set(raw, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    // Closing would otherwise copy a journal left beside a broken file into that file.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // SQLite quietly opens a file it may not write read-only: the player's progress still
    // shows, and every save reports that it was not stored.
    const bool readOnly = sqlite3_db_readonly(raw, "main") == 1;

    // Read everything before writing anything, so a file that is not ours stays as it was.
    std::string check;
    if (!queryText(raw, "PRAGMA integrity_check", check, failure)) return nullptr;
    if (check != "ok") {
        failure.set(nullptr, fmt::format("integrity check: {}", check), true);
        return nullptr;
    }
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    std::int64_t objects = 0;
    if (!queryInt(raw, "PRAGMA application_id", applicationId, failure) ||
        !queryInt(raw, "PRAGMA user_version", version, failure) ||
        !queryInt(raw, "SELECT count(*) FROM sqlite_schema", objects, failure)) {
        return nullptr;
    }
    bool fresh = applicationId == 0 && version == 0 && objects == 0;
    if (!fresh && (applicationId != kApplicationId || version != kSchemaVersion)) {
        failure.set(nullptr,
                    fmt::format("not a preference store of this game (application id {}, "
                                "version {})",
                                applicationId, version),
                    true);
        return nullptr;
    }
    if (readOnly && fresh) {
        failure.set(nullptr, "it may only be read and holds no store yet");
        return nullptr;
    }
    bool wal = false;
    if (!readOnly) {
        if (!prepareForWrites(raw, file, fresh, wal, failure)) return nullptr;
    }

    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    rc = sqlite3_prepare_v3(raw, "SELECT value FROM prefs WHERE key = ?1", -1,
                            SQLITE_PREPARE_PERSISTENT, &select, nullptr);
    Statement selectStmt(select);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(raw,
                                "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    }
    Statement upsertStmt(upsert);
    if (rc != SQLITE_OK) {
        failure.set(raw, fmt::format("unexpected layout: {}", sqlite3_errmsg(raw)), true);
        return nullptr;
    }
    return std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(
        file, std::move(db), std::move(selectStmt), std::move(upsertStmt), readOnly, wal));
}

std::string utcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// "<name>.broken-<stamp>", with a counter only when an earlier one in the same second exists.
fs::path asidePath(const fs::path& file) {
    std::string base = file.string() + ".broken-" + utcStamp();
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) {
        candidate = fmt::format("{}-{}", base, n);
    }
    return candidate;
}

constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

bool pathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Moves the file, then its journal files, which belong to it and must not be replayed into
// the fresh store. A kill between the renames leaves journals without their file; the next
// start puts them back beside it (recoverOrphanJournals).
bool moveAside(const fs::path& file, const fs::path& aside, std::error_code& ec) {
    fs::rename(file, aside, ec);
    if (ec) return false;
    for (const char* suffix : kJournalSuffixes) {
        fs::path from = file.string() + suffix;
        std::error_code ignored;
        if (pathExists(from)) fs::rename(from, aside.string() + suffix, ignored);
    }
    return true;
}

// Journal files with no store beside them hold committed writes of a store that is gone from
// this path: opening a new store there would truncate them. They go to the store they belong
// to: the newest one moved aside that lacks them (a move cut short), else aside on their own.
void recoverOrphanJournals(const fs::path& file) {
    if (pathExists(file)) return;
    std::vector<std::string> orphans;
    for (const char* suffix : kJournalSuffixes) {
        if (pathExists(file.string() + suffix)) orphans.push_back(suffix);
    }
    if (orphans.empty()) return;
    const std::string prefix = file.filename().string() + ".broken-";
    fs::path owner;
    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::end(it); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        bool isJournal = false, lacksThem = true;
        for (const char* suffix : kJournalSuffixes) isJournal = isJournal || name.ends_with(suffix);
        for (const std::string& suffix : orphans)
            lacksThem = lacksThem && !pathExists(it->path().string() + suffix);
        if (!isJournal && lacksThem && name > owner.filename().string()) owner = it->path();
    }
    const bool joined = !owner.empty();
    if (!joined) owner = asidePath(file);
    std::string moved, failed;
    for (const std::string& suffix : orphans) {
        std::error_code renameError;
        fs::rename(file.string() + suffix, owner.string() + suffix, renameError);
        (renameError ? failed : moved) +=
            (renameError ? " " + suffix + " (" + renameError.message() + ")" : " " + suffix);
    }
    log::error(fmt::format(
        "preference store {}: its journal files{} were left without it; {} {}{}", file.string(),
        moved.empty() ? failed : moved,
        joined ? "put them back beside the store moved aside as" : "moved them aside as",
        owner.string(), failed.empty() ? "" : fmt::format("; could not move{}", failed)));
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
    for (const char* suffix : kJournalSuffixes) fs::remove(path.string() + suffix, ignored);
}

// A start killed while it made a new store leaves that file behind under its own name, with the
// number of the process that made it. Whoever makes the store later clears the ones whose
// process is gone; a file of a start still running beside this one is left to that start.
void removeStrayNewStores(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".new-";
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    std::vector<fs::path> strays;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::end(it); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos ||
            !std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(dash),
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const std::string pid = rest.substr(0, dash);
        if (pid.size() > 9) continue;
        const pid_t owner = static_cast<pid_t>(std::stol(pid));
        const bool ownerGone = owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH;
        bool isJournal = false;
        for (const char* suffix : kJournalSuffixes) isJournal = isJournal || name.ends_with(suffix);
        if (ownerGone && !isJournal) strays.push_back(it->path());
    }
    for (const fs::path& stray : strays) {
        removeQuietly(stray);
        log::info(
            fmt::format("preference store {}: removed {}, left by a start that was stopped "
                        "while it made the store",
                        file.string(), stray.filename().string()));
    }
}

// A new store is made whole under a name of its own and then put in place, so a first start
// neither switches a new file to WAL nor creates the table in it, each a handful of syncs on a
// disk that may be busy. Nobody else sees the file while it is made, so it needs no journal; a
// kill leaves at most a stray file under the other name, never a half-made store. The caller
// syncs it (SqlitePreferenceStore::syncInBackground). False, with nothing in place, on any
// failure or when another start put a store there first: the path is then opened as before.
bool makeFreshStore(const fs::path& file) {
    static std::atomic<int> serial{0};
    const fs::path making =
        fmt::format("{}.new-{}-{}", file.string(), ::getpid(), serial.fetch_add(1));
    removeQuietly(making);
    sqlite3* raw = nullptr;
    OpenFailure failure;
    std::string mode;
    // The file says "WAL" from its first byte on, so opening it never switches modes; closing
    // the connection puts the table into the file itself and removes its journal.
    bool made =
        sqlite3_open_v2(making.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) == SQLITE_OK &&
        sqlite3_exec(raw,
                     "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = OFF; "
                     "PRAGMA synchronous = OFF;",
                     nullptr, nullptr, nullptr) == SQLITE_OK &&
        queryText(raw, "PRAGMA journal_mode = WAL", mode, failure) && mode == "wal" &&
        sqlite3_exec(raw, createSchemaSql().c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    made = sqlite3_close_v2(raw) == SQLITE_OK && made;
    // Put in place only where nothing is yet: a store another start just made is kept.
    made = made && !pathExists(making.string() + "-wal") &&
           ::renameat2(AT_FDCWD, making.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0;
    if (!made) removeQuietly(making);
    return made;
}

PreferenceStore* currentStore = nullptr;

}  // namespace

std::unique_ptr<PreferenceStore> makeMemoryPreferenceStore() {
    return std::make_unique<MemoryPreferenceStore>(true);
}

std::unique_ptr<PreferenceStore> makeUnsavedPreferenceStore() {
    return std::make_unique<MemoryPreferenceStore>(false);
}

std::unique_ptr<PreferenceStore> openPreferenceStore(const fs::path& file) {
    std::error_code ec;
    std::error_code folderError;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), folderError);
    recoverOrphanJournals(file);
    const bool existed = pathExists(file);
    // A failure to make it this way says nothing yet: opening the path below reports it.
    if (!existed && !folderError) removeStrayNewStores(file);
    const bool made = !existed && !folderError && makeFreshStore(file);

    OpenFailure failure;
    if (auto store = SqlitePreferenceStore::open(file, failure)) {
        if (made) store->syncInBackground(file);
        store->startJournalInBackground();
        if (store->readOnly()) {
            log::error(fmt::format("preference store {} may only be read: playing without saving",
                                   file.string()));
        }
        return store;
    }
    if (!existed) {
        std::string why = folderError
                              ? fmt::format("its folder cannot be made: {}", folderError.message())
                              : failure.why;
        log::error(fmt::format("preference store {} cannot be created ({}): playing without saving",
                               file.string(), why));
        return nullptr;
    }
    if (!failure.corrupt) {
        const std::string why = fs::is_directory(file, ec) ? "it is a folder" : failure.why;
        log::error(fmt::format(
            "preference store {} cannot be opened ({}); left it as it is: playing without saving",
            file.string(), why));
        return nullptr;
    }
    const std::string& why = failure.why;
    fs::path aside = asidePath(file);
    if (!moveAside(file, aside, ec)) {
        log::error(
            fmt::format("preference store {} cannot be used ({}) nor moved aside to {} ({}); "
                        "left it as it is: playing without saving",
                        file.string(), why, aside.string(), ec.message()));
        return nullptr;
    }
    OpenFailure fresh;
    auto store = SqlitePreferenceStore::open(file, fresh);
    if (!store) {
        log::error(fmt::format(
            "preference store {} cannot be used ({}); moved it to {}, but a new one cannot be "
            "created ({}): playing without saving",
            file.string(), why, aside.string(), fresh.why));
        return nullptr;
    }
    store->startJournalInBackground();
    log::error(fmt::format(
        "preference store {} cannot be used ({}); moved it to {} and started an empty store",
        file.string(), why, aside.string()));
    return store;
}

PreferenceStore& preferences() {
    static const std::unique_ptr<PreferenceStore> fallback = makeMemoryPreferenceStore();
    return currentStore ? *currentStore : *fallback;
}

void setPreferences(PreferenceStore* store) {
    currentStore = store;
}

void setWriteFailureListener(std::function<void(const std::string& why)> listener) {
    writeFailureListener() = std::move(listener);
}

}  // namespace platform
