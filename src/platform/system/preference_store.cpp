#include "platform/system/preference_store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <map>
#include <system_error>
#include <variant>

#include "platform/system/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Marks the file as ours, so another program's database is kept aside rather than reused.
constexpr std::int64_t kApplicationId = 0x53685374;  // "ShSt"
constexpr std::int64_t kSchemaVersion = 1;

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

class MemoryPreferenceStore final : public PreferenceStore {
  public:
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
    void setInt(const std::string& key, int value) override { values_[key] = value; }
    void setString(const std::string& key, const std::string& value) override {
        values_[key] = value;
    }
    bool hasKey(const std::string& key) const override { return values_.contains(key); }

  private:
    std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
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

// Why a file cannot serve as the store. Busy means another process holds it right now, which
// says nothing about the file, so it must not be moved aside.
struct OpenFailure {
    std::string why;
    bool busy = false;

    void set(sqlite3* db, std::string text) {
        // The integrity check answers in several lines; the log line must stay one line.
        std::replace(text.begin(), text.end(), '\n', ' ');
        why = std::move(text);
        int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_OK;
        busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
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

class SqlitePreferenceStore final : public PreferenceStore {
  public:
    // Null, with the reason, when the file cannot serve as a store.
    static std::unique_ptr<SqlitePreferenceStore> open(const fs::path& file, OpenFailure& failure);

    int getInt(const std::string& key) const override {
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
        bool found = false;
        readValue(key, [&](sqlite3_stmt*) { found = true; });
        return found;
    }

    void setInt(const std::string& key, int value) override {
        StatementUse use(upsert_.get());
        bindKey(upsert_.get(), key);
        sqlite3_bind_int(upsert_.get(), 2, value);
        finishWrite(key);
    }

    void setString(const std::string& key, const std::string& value) override {
        StatementUse use(upsert_.get());
        bindKey(upsert_.get(), key);
        sqlite3_bind_text(upsert_.get(), 2, value.data(), static_cast<int>(value.size()),
                          SQLITE_STATIC);
        finishWrite(key);
    }

  private:
    SqlitePreferenceStore(fs::path file, Connection db, Statement select, Statement upsert)
        : file_(std::move(file)),
          db_(std::move(db)),
          select_(std::move(select)),
          upsert_(std::move(upsert)) {}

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

    // Outside a transaction each step commits on its own, synced before it returns.
    void finishWrite(const std::string& key) {
        if (sqlite3_step(upsert_.get()) != SQLITE_DONE) {
            log::error(fmt::format("preference store {}: could not save {:?}: {}", file_.string(),
                                   key, sqlite3_errmsg(db_.get())));
        }
    }

    fs::path file_;
    Connection db_;  // declared before the statements, so it is closed after they finalize
    Statement select_;
    Statement upsert_;
};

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
    sqlite3_busy_timeout(raw, 5000);
    // SQLite quietly opens a file it may not write read-only; every save would then fail.
    if (sqlite3_db_readonly(raw, "main") == 1) {
        failure.set(nullptr, "no permission to write it");
        return nullptr;
    }

    // Read everything before writing anything, so a file that is not ours stays as it was.
    std::string check;
    if (!queryText(raw, "PRAGMA integrity_check", check, failure)) return nullptr;
    if (check != "ok") {
        failure.set(nullptr, fmt::format("integrity check: {}", check));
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
        failure.set(nullptr, fmt::format("not a preference store of this game (application id {}, "
                                         "version {})",
                                         applicationId, version));
        return nullptr;
    }

    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    std::string mode;
    if (!queryText(raw, "PRAGMA journal_mode = WAL", mode, failure)) return nullptr;
    if (mode != "wal") {
        log::info(
            fmt::format("preference store {}: journal mode is {}, not wal", file.string(), mode));
    }
    char* message = nullptr;
    std::string setup = fresh ? createSchemaSql() : "";
    if (sqlite3_exec(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(raw, setup.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        failure.set(raw, message ? message : sqlite3_errmsg(raw));
        sqlite3_free(message);
        return nullptr;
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
        failure.set(raw, fmt::format("unexpected layout: {}", sqlite3_errmsg(raw)));
        return nullptr;
    }
    return std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(
        file, std::move(db), std::move(selectStmt), std::move(upsertStmt)));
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

// Moves the file, then its journal files, which belong to it and must not be replayed into
// the fresh store.
bool moveAside(const fs::path& file, const fs::path& aside, std::error_code& ec) {
    fs::rename(file, aside, ec);
    if (ec) return false;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path from = file.string() + suffix;
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(from, ignored))) {
            fs::rename(from, aside.string() + suffix, ignored);
        }
    }
    return true;
}

PreferenceStore* currentStore = nullptr;

}  // namespace

std::unique_ptr<PreferenceStore> makeMemoryPreferenceStore() {
    return std::make_unique<MemoryPreferenceStore>();
}

std::unique_ptr<PreferenceStore> openPreferenceStore(const fs::path& file) {
    std::error_code ec;
    std::error_code folderError;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), folderError);
    bool existed = fs::exists(fs::symlink_status(file, ec));

    OpenFailure failure;
    if (auto store = SqlitePreferenceStore::open(file, failure)) return store;
    if (!existed) {
        std::string why = folderError
                              ? fmt::format("its folder cannot be made: {}", folderError.message())
                              : failure.why;
        log::error(fmt::format("preference store {} cannot be created: {}", file.string(), why));
        return nullptr;
    }
    if (failure.busy) {
        log::error(fmt::format("preference store {} is held by another process: {}", file.string(),
                               failure.why));
        return nullptr;
    }
    std::string why = fs::is_directory(file, ec) ? "it is a folder" : failure.why;

    fs::path aside = asidePath(file);
    if (!moveAside(file, aside, ec)) {
        log::error(fmt::format(
            "preference store {} cannot be used ({}) nor moved aside to {} ({}); left it as it is",
            file.string(), why, aside.string(), ec.message()));
        return nullptr;
    }
    OpenFailure fresh;
    auto store = SqlitePreferenceStore::open(file, fresh);
    if (!store) {
        log::error(fmt::format(
            "preference store {} cannot be used ({}); moved it to {}, but a new one cannot be "
            "created: {}",
            file.string(), why, aside.string(), fresh.why));
        return nullptr;
    }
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

}  // namespace platform
