/*
 * Stores kept looks as rows of an SQLite table whose picture files lie in a folder beside it, and
 * reads, deletes and tidies them. A store comes from open, which proves the file's identity before
 * it creates the table, and the one connection it owns then serves each later call. Every read
 * goes through select, whose rows remove and sweepOrphans also use to learn which files belong to
 * a look. Slots travel as JSON text in a single column, and absent scores as NULL. Failures come
 * back as empty results or false, with the reason in the error string where the caller passes one.
 */
#include "lookbook/look_store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <set>

namespace lookbook {
namespace fs = std::filesystem;
namespace {

// The preference store marks its file with this application id; a file without it is not ours.
constexpr std::int64_t kPreferenceStoreId = 0x53685374;

// IF NOT EXISTS leaves a table that is already there untouched, so a column added here does not
// reach existing files without a migration. AUTOINCREMENT keeps the id of a deleted look from
// being given to a later one, and UNIQUE on the key backs up the lookup in insert.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS looks ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " key TEXT NOT NULL UNIQUE,"
    " screen TEXT NOT NULL,"
    " saved_at INTEGER NOT NULL,"
    " slots TEXT NOT NULL,"
    " backdrop TEXT NOT NULL,"
    " player_score INTEGER,"
    " opponent_score INTEGER,"
    " result TEXT NOT NULL,"
    " opponent TEXT NOT NULL,"
    " picture TEXT NOT NULL,"
    " thumbnail TEXT NOT NULL)";

// select reads these by position, 0 for id up to 11 for thumbnail, so a change of order here must
// be made there too.
constexpr const char* kColumns =
    "id, key, screen, saved_at, slots, backdrop, player_score, opponent_score, result, opponent, "
    "picture, thumbnail";

// Finalizes its statement on every way out of a scope; a null statement is a no-op. It must not be
// copied, or the statement would be finalized twice, and it has to go before its connection is
// closed.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

std::string text(sqlite3_stmt* s, int column) {
    // The text is asked for before its byte count, so that the count is that of the UTF-8 form.
    // NULL becomes an empty string.
    const unsigned char* t = sqlite3_column_text(s, column);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<size_t>(sqlite3_column_bytes(s, column)))
             : std::string();
}

std::optional<int> optionalInt(sqlite3_stmt* s, int column) {
    // sqlite3_column_int gives 0 for NULL, so the type is checked first: a score of 0 stays
    // distinct from no score.
    if (sqlite3_column_type(s, column) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int(s, column);
}

void bindText(sqlite3_stmt* s, int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. insert binds the temporary string from
    // slotsJson, which is gone before the statement is stepped.
    sqlite3_bind_text(s, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

void bindOptional(sqlite3_stmt* s, int index, std::optional<int> value) {
    if (value)
        sqlite3_bind_int(s, index, *value);
    else
        sqlite3_bind_null(s, index);
}

std::string slotsJson(const std::vector<core::LookSlot>& slots) {
    // Starting as an array makes a look without slots "[]"; a default json value would be dumped
    // as "null".
    nlohmann::json list = nlohmann::json::array();
    for (const core::LookSlot& slot : slots)
        list.push_back({{"slot", slot.slot}, {"sprite", slot.sprite}, {"shown", slot.shown}});
    return list.dump();
}

std::vector<core::LookSlot> slotsFrom(const std::string& json) {
    std::vector<core::LookSlot> slots;
    // With exceptions off, malformed text gives a discarded value, which is not an array, so the
    // look still loads, only without slots.
    const nlohmann::json list = nlohmann::json::parse(json, nullptr, false);
    if (!list.is_array()) return slots;
    for (const nlohmann::json& entry : list) {
        if (!entry.is_object()) continue;
        core::LookSlot slot;
        slot.slot = entry.value("slot", "");
        slot.sprite = entry.value("sprite", "");
        slot.shown = entry.value("shown", false);
        slots.push_back(std::move(slot));
    }
    return slots;
}

bool exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // The message belongs to SQLite's allocator, so it is copied before sqlite3_free, which
    // accepts null.
    if (error) *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// A name this folder's files may have: ours, with no way out of the folder.
bool safeName(const std::string& name) {
    // Once slashes are refused, "." and ".." are the names left that would point at a folder
    // instead of a file in it.
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

namespace {
// The moment a look was saved, in the player's own time zone, in strftime's `format`.
std::string formatLocal(std::int64_t savedAt, const char* format) {
    const std::time_t t = static_cast<std::time_t>(savedAt);
    std::tm local{};
    localtime_r(&t, &local);
    // Both formats used here fit easily: "2026-12-23 19:50" takes 16 characters and the
    // terminator. A longer format needs a larger buffer, since strftime leaves the contents
    // unspecified when the text does not fit.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, format, &local);
    return buffer;
}
}  // namespace

std::string formatSavedAt(std::int64_t savedAt) {
    return formatLocal(savedAt, "%Y-%m-%d %H:%M");
}

std::string formatShortDate(std::int64_t savedAt) {
    return formatLocal(savedAt, "%d %b %H:%M");
}

std::string resultLine(const LookRecord& look) {
    if (look.result.empty()) return "Finished";
    // Any result that is neither empty nor "won" reads as lost. The scores follow only when both
    // are present, so "won" with 74 and no opponent score gives plain "Won".
    std::string line = look.result == "won" ? "Won" : "Lost";
    if (look.playerScore && look.opponentScore)
        line += fmt::format(" {} : {}", *look.playerScore, *look.opponentScore);
    return line;
}

std::unique_ptr<LookStore> LookStore::open(const fs::path& databaseFile, const fs::path& folder,
                                           std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(databaseFile, ec)) {
        if (error) *error = "no saved game at " + databaseFile.string();
        return nullptr;
    }
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a file that vanished since the check above is an error, not a new
    // empty database.
    if (sqlite3_open_v2(databaseFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        if (error) *error = databaseFile.string() + ": " + (db ? sqlite3_errmsg(db) : "no memory");
        // SQLite usually hands back a handle even when opening fails, and it has to be closed;
        // null is accepted.
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns the connection, so the early returns below close it. The statement
    // is declared after the store and is therefore finalized first, as sqlite3_close requires.
    std::unique_ptr<LookStore> store(new LookStore(db, databaseFile, folder));
    // Waits up to 5 seconds for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 1);
    Stmt id;
    if (sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &id.s, nullptr) != SQLITE_OK ||
        sqlite3_step(id.s) != SQLITE_ROW) {
        if (error) *error = databaseFile.string() + ": " + sqlite3_errmsg(db);
        return nullptr;
    }
    if (sqlite3_column_int64(id.s, 0) != kPreferenceStoreId) {
        if (error) *error = databaseFile.string() + " is not this game's saved game";
        return nullptr;
    }
    // Ends the identity query, so that it is no longer active while the statements below run.
    sqlite3_reset(id.s);
    std::string why;
    // The synchronous setting belongs to the connection, not the file, so it is set on each open.
    if (!exec(db, "PRAGMA synchronous = FULL", &why) || !exec(db, kSchema, &why)) {
        if (error) *error = databaseFile.string() + ": " + why;
        return nullptr;
    }
    return store;
}

LookStore::~LookStore() {
    sqlite3_close(db_);
}

std::optional<std::int64_t> LookStore::insert(const LookRecord& look, std::string* error) {
    // Taking a std::string copies SQLite's message before ROLLBACK can overwrite it. When no
    // transaction is open the ROLLBACK itself fails, which is ignored.
    auto fail = [&](const std::string& why) -> std::optional<std::int64_t> {
        if (error) *error = why;
        exec(db_, "ROLLBACK", nullptr);
        return std::nullopt;
    };
    if (!safeName(look.picture) || !safeName(look.thumbnail)) return fail("bad picture name");
    std::string why;
    // IMMEDIATE takes the write lock before the lookup, so no other connection can add the same
    // key between the SELECT and the INSERT.
    if (!exec(db_, "BEGIN IMMEDIATE", &why)) return fail(why);
    Stmt existing;
    sqlite3_prepare_v2(db_, "SELECT id FROM looks WHERE key = ?1", -1, &existing.s, nullptr);
    bindText(existing.s, 1, look.key);
    if (sqlite3_step(existing.s) == SQLITE_ROW) {
        // The stored row stays as it was: the picture names in this record are not saved, and
        // files written under them are left to sweepOrphans.
        const std::int64_t id = sqlite3_column_int64(existing.s, 0);
        exec(db_, "COMMIT", nullptr);
        return id;
    }
    Stmt add;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO looks (key, screen, saved_at, slots, backdrop, "
                           "player_score, opponent_score, result, opponent, picture, thumbnail) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                           -1, &add.s, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db_));
    bindText(add.s, 1, look.key);
    bindText(add.s, 2, look.screen);
    sqlite3_bind_int64(add.s, 3, look.savedAt);
    bindText(add.s, 4, slotsJson(look.slots));
    bindText(add.s, 5, look.backdrop);
    bindOptional(add.s, 6, look.playerScore);
    bindOptional(add.s, 7, look.opponentScore);
    bindText(add.s, 8, look.result);
    bindText(add.s, 9, look.opponent);
    bindText(add.s, 10, look.picture);
    bindText(add.s, 11, look.thumbnail);
    if (sqlite3_step(add.s) != SQLITE_DONE) return fail(sqlite3_errmsg(db_));
    const std::int64_t id = sqlite3_last_insert_rowid(db_);
    if (!exec(db_, "COMMIT", &why)) return fail(why);
    return id;
}

// The where text goes into the SQL as it stands, so it must be a constant from this file, with its
// value passed through arg as ?1. Looks saved in the same second are ordered by the higher id
// first.
std::vector<LookRecord> LookStore::select(const std::string& where, std::int64_t arg,
                                          std::string* error) const {
    std::vector<LookRecord> looks;
    Stmt s;
    const std::string sql =
        fmt::format("SELECT {} FROM looks {} ORDER BY saved_at DESC, id DESC", kColumns, where);
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s.s, nullptr) != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db_);
        return looks;
    }
    if (!where.empty()) sqlite3_bind_int64(s.s, 1, arg);
    int rc;
    while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
        LookRecord look;
        look.id = sqlite3_column_int64(s.s, 0);
        look.key = text(s.s, 1);
        look.screen = text(s.s, 2);
        look.savedAt = sqlite3_column_int64(s.s, 3);
        look.slots = slotsFrom(text(s.s, 4));
        look.backdrop = text(s.s, 5);
        look.playerScore = optionalInt(s.s, 6);
        look.opponentScore = optionalInt(s.s, 7);
        look.result = text(s.s, 8);
        look.opponent = text(s.s, 9);
        look.picture = text(s.s, 10);
        look.thumbnail = text(s.s, 11);
        looks.push_back(std::move(look));
    }
    // Rows read before a failure are still returned, so only the error string tells a partial list
    // from a whole one. It is not cleared on success; callers start with an empty one.
    if (rc != SQLITE_DONE && error) *error = sqlite3_errmsg(db_);
    return looks;
}

std::vector<LookRecord> LookStore::list(std::string* error) const {
    return select("", 0, error);
}

std::optional<LookRecord> LookStore::find(std::int64_t id) const {
    auto found = select("WHERE id = ?1", id, nullptr);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::optional<LookRecord> LookStore::newest() const {
    auto all = select("", 0, nullptr);
    if (all.empty()) return std::nullopt;
    return std::move(all.front());
}

bool LookStore::remove(std::int64_t id, std::string* error) {
    // Read before the delete, because the row is what names the picture files.
    const std::optional<LookRecord> look = find(id);
    if (!look) {
        if (error) *error = fmt::format("there is no look {}", id);
        return false;
    }
    Stmt s;
    sqlite3_prepare_v2(db_, "DELETE FROM looks WHERE id = ?1", -1, &s.s, nullptr);
    sqlite3_bind_int64(s.s, 1, id);
    if (sqlite3_step(s.s) != SQLITE_DONE) {
        if (error) *error = sqlite3_errmsg(db_);
        return false;
    }
    // The row is gone: pictures a kill leaves behind now are swept at the next start.
    std::error_code ec;
    // Failures to delete a file are ignored: the look is already gone, and a leftover picture has
    // no row to show it.
    if (safeName(look->picture)) fs::remove(folder_ / look->picture, ec);
    if (safeName(look->thumbnail)) fs::remove(folder_ / look->thumbnail, ec);
    return true;
}

int LookStore::sweepOrphans(double minAgeSeconds) {
    std::string why;
    const std::vector<LookRecord> looks = list(&why);
    if (!why.empty()) return 0;  // an unreadable table must not cost the player pictures
    std::set<std::string> named;
    for (const LookRecord& look : looks) {
        named.insert(look.picture);
        named.insert(look.thumbnail);
    }
    int removed = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    // A missing folder sets ec and ends the loop before its first step, giving 0.
    for (auto it = fs::directory_iterator(folder_, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!it->is_regular_file() || named.contains(name) || !name.starts_with("look-")) continue;
        // Errors on a single file get their own codes, since ec is the loop's condition and would
        // stop the sweep.
        std::error_code timeError;
        const auto written = fs::last_write_time(it->path(), timeError);
        // A picture is written before its row, so a young file without one may belong to a save
        // under way. With a minimum of 60, a file 59 seconds old stays and one of 61 goes; a time
        // in the future counts as a negative age and stays.
        if (timeError || std::chrono::duration<double>(now - written).count() < minAgeSeconds)
            continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

}  // namespace lookbook
