/*
 * Checks the preference store's contract twice over, once in memory and once on disk, and then
 * what the disk store does with damaged, foreign, misplaced or forbidden files. The shared tests
 * write through a fixture, reopen the store and read back. The file tests prepare a folder, open
 * the store on it, and judge the result by the values read, the files left in the folder and the
 * error lines logged. That log belongs to the whole process, so a test clears it after its
 * preparations and before the open whose lines it counts.
 */
#include "platform/system/preference_store.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <stdexcept>

#include "platform/system/log.h"
#include "scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Each test's store lives in a folder of its own.
struct TempDir : scratch::ScratchDir {
    TempDir() : ScratchDir("prefs-test") {}
};

// A file that cannot be opened reads as an empty string, so callers that need content check the
// size or emptiness first.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // next open sees all the bytes.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Collects the texts of the error lines logged since the last log::clear(); lines of other levels
// are passed over.
std::vector<std::string> errorLines() {
    std::vector<std::string> errors;
    for (const LogLine& line : log::lines()) {
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
}

// The files next to `file` that it was moved aside to.
std::vector<fs::path> asideFiles(const fs::path& file) {
    // The whole name has to match, so prefs.db.broken-20240101T000000Z counts and the same name
    // with -wal behind it does not. The name is fixed, so this finds something only for a store
    // called prefs.db.
    static const std::regex name(R"(prefs\.db\.broken-\d{8}T\d{6}Z)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry);
    }
    return found;
}

// Both stores behind one set of tests; reopen() is where the file store must persist.
struct MemoryStore {
    std::unique_ptr<PreferenceStore> open() { return makeMemoryPreferenceStore(); }
    // Hands the same object back: a fresh memory store would be empty, and the shared tests expect
    // their values after a reopen.
    std::unique_ptr<PreferenceStore> reopen(std::unique_ptr<PreferenceStore> store) {
        return store;
    }
};

struct FileStore {
    TempDir dir;
    std::unique_ptr<PreferenceStore> open() { return openPreferenceStore(dir.path() / "p.db"); }
    std::unique_ptr<PreferenceStore> reopen(std::unique_ptr<PreferenceStore> store) {
        // The old store is closed before the new one opens, so what is read afterwards has come
        // through the file and not from the first object's memory.
        store.reset();
        return open();
    }
};

// Runs each shared test once per kind of store. A kind supplies open() and reopen(), and the
// fixture holds the current store.
template <typename Kind>
class PreferenceStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        log::clear();
        store = kind.open();
        ASSERT_NE(store, nullptr);
    }
    // None of the shared tests may log an error, whatever keys and values it uses; this checks
    // that for all of them at once.
    void TearDown() override { EXPECT_EQ(errorLines(), std::vector<std::string>{}); }
    // With the file store this destroys the old object, so a reference taken to *store earlier
    // dangles. Tests take a new one after the call.
    void reopen() {
        store = kind.reopen(std::move(store));
        ASSERT_NE(store, nullptr);
    }

    // Declared before the store so that it is destroyed after it: the file store closes while its
    // folder object still exists.
    Kind kind;
    std::unique_ptr<PreferenceStore> store;
};

using StoreKinds = testing::Types<MemoryStore, FileStore>;
TYPED_TEST_SUITE(PreferenceStoreTest, StoreKinds);

TYPED_TEST(PreferenceStoreTest, AbsentKeysReadAsDefaults) {
    // The fixture is a template, so its members are found only through this->; the reference keeps
    // the checks below short.
    PreferenceStore& s = *this->store;
    EXPECT_EQ(s.getInt("Coins"), 0);
    EXPECT_EQ(s.getString("Name"), "");
    EXPECT_EQ(s.getString("Name", "Bride"), "Bride");
    EXPECT_FALSE(s.hasKey("Coins"));
    EXPECT_FALSE(s.hasKey("Name"));
}

TYPED_TEST(PreferenceStoreTest, KeysAreCaseSensitiveAndExact) {
    this->store->setInt("Coins", 5);
    this->reopen();
    PreferenceStore& s = *this->store;
    EXPECT_EQ(s.getInt("Coins"), 5);
    // Near misses that would be found if the store folded case, trimmed spaces or matched by
    // prefix.
    for (const char* other : {"coins", "COINS", "Coins ", " Coins", "Coin"}) {
        EXPECT_FALSE(s.hasKey(other)) << other;
        EXPECT_EQ(s.getInt(other), 0) << other;
    }
}

TYPED_TEST(PreferenceStoreTest, AwkwardKeysAndValuesRoundTrip) {
    // Keys that go wrong if they are pasted into SQL text, taken for a parameter or a pattern, or
    // cut at a zero byte. The one with the zero byte gives its length, 3 + 1 + 6 = 10, because a
    // plain literal would end at "nul".
    const std::vector<std::string> keys = {
        "",
        " ",
        "two words",
        "dress/slot/3",
        "it's",
        "\"quoted\"",
        "'); DROP TABLE prefs; --",
        "?1",
        "%_*",
        "लहंगा",
        "line\nbreak",
        std::string("nul\0inside", 10),
        std::string(2000, 'k'),
    };
    PreferenceStore& before = *this->store;
    for (size_t i = 0; i < keys.size(); ++i) {
        before.setString(keys[i], "value of " + keys[i]);
        // The prefix keeps the integer from replacing the string just stored, since a key holds
        // one value. Adding 1 keeps the number away from 0, which is also what an absent key reads
        // as.
        before.setInt("n:" + keys[i], static_cast<int>(i) + 1);
    }
    this->reopen();
    PreferenceStore& s = *this->store;
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(keys[i]));
        EXPECT_TRUE(s.hasKey(keys[i]));
        EXPECT_EQ(s.getString(keys[i], "fallback"), "value of " + keys[i]);
        EXPECT_EQ(s.getInt("n:" + keys[i]), static_cast<int>(i) + 1);
    }
    // Would be true if the key with the zero byte had been stored only up to that byte.
    EXPECT_FALSE(s.hasKey("nul"));
}

TYPED_TEST(PreferenceStoreTest, IntegersKeepTheirFullRange) {
    const std::vector<int> values = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
    for (size_t i = 0; i < values.size(); ++i) {
        this->store->setInt("v" + std::to_string(i), values[i]);
    }
    this->reopen();
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(this->store->getInt("v" + std::to_string(i)), values[i]);
        // Needed for the value 0, which getInt() also returns for a key that was never written.
        EXPECT_TRUE(this->store->hasKey("v" + std::to_string(i)));
    }
}

TYPED_TEST(PreferenceStoreTest, StringValuesKeepEveryByte) {
    // The explicit length 3 carries the zero byte and the "b" behind it. The last value is longer
    // than the largest SQLite page, 65536 bytes, so it cannot fit on one page.
    const std::vector<std::string> values = {"", "  padded  ", "शादी", std::string("a\0b", 3),
                                             std::string(100000, 'x')};
    for (size_t i = 0; i < values.size(); ++i) {
        this->store->setString("s" + std::to_string(i), values[i]);
    }
    this->reopen();
    for (size_t i = 0; i < values.size(); ++i) {
        // An empty string is a stored value, not an absent one.
        EXPECT_EQ(this->store->getString("s" + std::to_string(i), "fallback"), values[i]);
    }
}

TYPED_TEST(PreferenceStoreTest, LatestWriteWinsAndAKeyHoldsOneValue) {
    PreferenceStore& s = *this->store;
    s.setInt("Coins", 100);
    s.setInt("Coins", 250);
    s.setString("Look", "red");
    s.setString("Look", "gold");
    s.setInt("Switch", 1);
    s.setString("Switch", "on");  // the string replaces the integer
    s.setString("Unlock", "yes");
    s.setInt("Unlock", 7);  // and the other way round
    this->reopen();
    PreferenceStore& after = *this->store;
    EXPECT_EQ(after.getInt("Coins"), 250);
    // A value is not converted on reading: asked for as a string, the integer 250 gives the
    // fallback and not "250".
    EXPECT_EQ(after.getString("Coins", "fallback"), "fallback");
    EXPECT_EQ(after.getString("Look"), "gold");
    EXPECT_EQ(after.getInt("Look"), 0);
    EXPECT_EQ(after.getString("Switch"), "on");
    EXPECT_EQ(after.getInt("Switch"), 0);
    EXPECT_EQ(after.getInt("Unlock"), 7);
    EXPECT_EQ(after.getString("Unlock", "fallback"), "fallback");
}

TEST(PreferencesTest, RoutesToTheStoreSetAndFallsBackToMemory) {
    // No store has been set here, so this goes to the fallback in memory. The 3 must not show
    // through once another store is set, and must still be there when that store is taken away.
    preferences().setInt("Coins", 3);
    auto store = makeMemoryPreferenceStore();
    setPreferences(store.get());
    EXPECT_EQ(preferences().getInt("Coins"), 0);
    preferences().setInt("Coins", 9);
    EXPECT_EQ(store->getInt("Coins"), 9);
    // The pointer was passed without ownership, so it is taken back before the local store is
    // destroyed at the end of the test.
    setPreferences(nullptr);
    EXPECT_EQ(preferences().getInt("Coins"), 3);
}

// Makes a healthy store holding enough to span several pages, and returns its bytes.
std::string healthyStoreBytes(const fs::path& file) {
    {
        auto store = openPreferenceStore(file);
        // 200 values of 200 bytes make 40,000 bytes of text. "record 0" is the key other tests
        // look up to tell whether these records are visible.
        for (int i = 0; i < 200; ++i) {
            store->setString("record " + std::to_string(i), std::string(200, 'a' + i % 26));
        }
    }
    // Read only after the block above has closed the store: closing the last connection moves the
    // journal's content into the main file, so these bytes are complete without a journal.
    std::string bytes = readBytes(file);
    fs::remove(file);
    return bytes;
}

// Gives a valid SQLite file whose only table belongs to someone else, so a check that the file is
// a database at all is not enough to reject it.
std::string anotherProgramsDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = readBytes(file);
    fs::remove(file);
    return bytes;
}

// One kind of unusable file. make() returns its bytes and may build a real database at the scratch
// path on the way; the makers that do so remove it again.
struct BrokenContent {
    const char* name;
    std::string (*make)(const fs::path& scratch);
};

const BrokenContent kBrokenContents[] = {
    {"RandomBytes",
     [](const fs::path&) {
         // The seed is fixed and the standard defines this generator's output, so each run tests
         // the same bytes.
         std::mt19937 random(7);
         std::string bytes(4096, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         return bytes;
     }},
    {"TextFile", [](const fs::path&) { return std::string("Coins=120\nName=Meera\n"); }},
    {"AnotherProgramsDatabase", anotherProgramsDatabase},
    {"DamagedPage",
     [](const fs::path& scratch) {
         // 600 bytes are swapped for 600 others, so the size and the header still look right and
         // the damage shows only when the pages themselves are read.
         std::string bytes = healthyStoreBytes(scratch);
         // Past the header page, in the middle of the records.
         bytes.replace(bytes.size() / 2, 600, std::string(600, '\x5a'));
         return bytes;
     }},
    {"Truncated",
     [](const fs::path& scratch) {
         std::string bytes = healthyStoreBytes(scratch);
         // SQLite pages are at least 512 bytes and a power of two, so half the file plus 100 bytes
         // ends inside a page. With pages of 4096, a file of 12 pages is cut to 24,676 bytes, 6
         // pages and 100 bytes.
         return bytes.substr(0, bytes.size() / 2 + 100);
     }},
};

// gtest finds this through the type's namespace and prints the name in place of the struct's raw
// bytes.
void PrintTo(const BrokenContent& content, std::ostream* out) {
    *out << content.name;
}

class PreferenceStoreBrokenFileTest : public testing::TestWithParam<BrokenContent> {};

TEST_P(PreferenceStoreBrokenFileTest, IsMovedAsideReportedOnceAndReplacedByAnEmptyStore) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    const std::string broken = GetParam().make(dir.path() / "scratch.db");
    writeBytes(file, broken);
    // Making the broken content may have opened a store of its own; only lines from the open below
    // are to be counted.
    log::clear();

    auto store = openPreferenceStore(file);
    ASSERT_NE(store, nullptr);

    std::vector<fs::path> aside = asideFiles(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readBytes(aside[0]) == broken) << "the broken file was changed";
    std::vector<std::string> errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    // The space matters: the path moved to begins with the path of the store, so without it that
    // second path alone would satisfy this check.
    EXPECT_NE(errors[0].find(file.string() + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];

    EXPECT_FALSE(store->hasKey("record 0"));
    store->setInt("Coins", 40);
    store.reset();
    store = openPreferenceStore(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("Coins"), 40);
    // The log was not cleared since the first open, so still one line means that the second open
    // found the replacement healthy and had nothing to report.
    EXPECT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(asideFiles(file).size(), 1u);
}

// The content names become part of the test names, where gtest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Contents, PreferenceStoreBrokenFileTest,
                         testing::ValuesIn(kBrokenContents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStoreFileTest, JournalFilesGoAsideWithTheBrokenFile) {
    TempDir dir;
    const fs::path scratch = dir.path() / "scratch.db";
    const fs::path file = dir.path() / "prefs.db";
    std::string journal;
    {
        auto store = openPreferenceStore(scratch);
        for (int i = 0; i < 100; ++i)
            store->setString(fmt::format("gem {}", i), std::string(100, 'g'));
    }
    {
        // While the store is open its later writes sit in the journal, not yet in the file;
        // they touch a few of the store's many pages, so the journal cannot stand in for the file.
        auto store = openPreferenceStore(scratch);
        store->setInt("Coins", 70);
        // Has to be read before the block ends, because SQLite deletes the journal when the last
        // connection closes cleanly.
        journal = readBytes(scratch.string() + "-wal");
    }
    ASSERT_FALSE(journal.empty());
    writeBytes(file, "not a database at all");
    writeBytes(file.string() + "-wal", journal);
    log::clear();

    auto store = openPreferenceStore(file);
    ASSERT_NE(store, nullptr);
    // The journal holds Coins = 70. Finding it here would mean the old journal had been replayed
    // into the new store.
    EXPECT_FALSE(store->hasKey("Coins"));
    std::vector<fs::path> aside = asideFiles(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), "not a database at all");
    // SQLite pairs a journal with its database by name, so the journal has to take the full new
    // name of the broken file with -wal behind it.
    EXPECT_TRUE(readBytes(aside[0].string() + "-wal") == journal) << "the journal was not kept";
    EXPECT_EQ(errorLines().size(), 1u);
}

// A folder is no broken store: it stays with what it holds, and the game plays without saving.
TEST(PreferenceStoreFileTest, AFolderInTheWayIsLeftAsItIs) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    fs::create_directory(file);
    writeBytes(file / "keep.txt", "mine");
    log::clear();

    EXPECT_EQ(openPreferenceStore(file), nullptr);
    EXPECT_TRUE(asideFiles(file).empty());
    EXPECT_EQ(readBytes(file / "keep.txt"), "mine");
    std::vector<std::string> errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("it is a folder"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("playing without saving"), std::string::npos) << errors[0];
}

TEST(PreferenceStoreFileTest, CreatesMissingFoldersAndReturnsNullWhereNothingCanBeMade) {
    TempDir dir;
    auto nested = openPreferenceStore(dir.path() / "a" / "b" / "prefs.db");
    ASSERT_NE(nested, nullptr);
    nested->setInt("Coins", 2);
    EXPECT_EQ(nested->getInt("Coins"), 2);

    // An ordinary file stands where a parent folder is needed, so the folder cannot be created and
    // no store can be opened below it.
    writeBytes(dir.path() / "blocker", "a file where a folder should be");
    log::clear();
    EXPECT_EQ(openPreferenceStore(dir.path() / "blocker" / "prefs.db"), nullptr);
    EXPECT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(readBytes(dir.path() / "blocker"), "a file where a folder should be");
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    // A directory is listed in no particular order; sorting lets callers compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// A first start makes the store elsewhere and puts it in place whole: once closed, the folder
// holds the store alone, which is in WAL mode from its header on (so no later open switches
// modes) and keeps what was written. An empty file left where the store goes is made a store.
TEST(PreferenceStoreFileTest, ANewStoreArrivesWholeAndAlone) {
    for (const bool emptyFileThere : {false, true}) {
        SCOPED_TRACE(emptyFileThere ? "empty file there" : "nothing there");
        TempDir dir;
        const fs::path file = dir.path() / "prefs.db";
        if (emptyFileThere) writeBytes(file, "");
        log::clear();
        {
            auto store = openPreferenceStore(file);
            ASSERT_NE(store, nullptr);
            // Beside the open store only SQLite's own two companions may exist, so a leftover from
            // making the store elsewhere fails here.
            for (const std::string& name : namesIn(dir.path()))
                EXPECT_TRUE(name == "prefs.db" || name == "prefs.db-wal" || name == "prefs.db-shm")
                    << name;
            EXPECT_FALSE(store->hasKey("Coins"));
            ASSERT_TRUE(store->setInt("Coins", 35));
        }
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"prefs.db"});
        // An SQLite file starts with a 100-byte header whose bytes 18 and 19 are the write and
        // read format versions; 2 in both means WAL. A shorter file gives a shorter string, which
        // the size check stops before the indexing.
        const std::string header = readBytes(file).substr(0, 100);
        ASSERT_EQ(header.size(), 100u);
        EXPECT_EQ(header[18], 2) << "not in WAL mode";
        EXPECT_EQ(header[19], 2) << "not in WAL mode";
        auto store = openPreferenceStore(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getInt("Coins"), 35);
        EXPECT_EQ(errorLines(), std::vector<std::string>{});
    }
}

// A start killed while it made the store leaves its half-made file; the next start that makes
// the store clears it, unless the start that made it still runs beside this one.
TEST(PreferenceStoreFileTest, AKilledStartsHalfMadeStoreIsClearedByTheNext) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    // The child exists only to supply the id of a process that has ended. It leaves through _exit
    // so that it runs no destructors on the parent's folder, and waitpid() reaps it, since an
    // unreaped child still holds its id.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string gone = fmt::format("prefs.db.new-{}-0", child);
    // The parent of this test process stands in for another start that is still running, so files
    // carrying its id have to survive.
    const std::string running = fmt::format("prefs.db.new-{}-3", getppid());
    for (const std::string& name : {gone, gone + "-wal", running, std::string("prefs.db.new-x-1")})
        writeBytes(dir.path() / name, "half");
    log::clear();
    auto store = openPreferenceStore(file);
    ASSERT_NE(store, nullptr);
    store.reset();
    // The ended process's file and its -wal are gone. The file with "x" names no process id and
    // stays; digits sort before "x", which gives this order.
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"prefs.db", running, "prefs.db.new-x-1"}));
    EXPECT_TRUE(log::contains(gone)) << "the removal is not logged";
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

// Permission cases run in a child that gives up root first, since root reads every file. The
// child exits with the number of the first check that failed.
enum class Expect { ReadOnlyAndUntouched, NullAndUntouched };

// The modes are set on the store file and on its folder before the open, and expect says what the
// open must then give.
struct PermissionCase {
    const char* name;
    mode_t fileMode;
    mode_t dirMode;
    Expect expect;
};

void PrintTo(const PermissionCase& c, std::ostream* out) {
    *out << c.name;
}

class PreferenceStorePermissionTest : public testing::TestWithParam<PermissionCase> {};

// Runs inside the child of a death test and leaves only through _exit. Code 0 means that all
// checks held; 10 means that root could not be given up.
[[noreturn]] void checkPermissionCase(const fs::path& file, const PermissionCase& c, off_t size) {
    if (geteuid() == 0) {
        // The group goes first: once the user id is no longer root's, the process may not change
        // its group.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
        // Changing the user clears the process's dumpable flag, which hands its /proc entries to
        // root; this sets the flag again.
        prctl(PR_SET_DUMPABLE, 1);
    }
    log::setEchoToStderr(false);
    log::clear();
    auto store = openPreferenceStore(file);
    if (errorLines().size() != 1) _exit(11);
    if (errorLines()[0].find("playing without saving") == std::string::npos) _exit(12);
    if (c.expect == Expect::ReadOnlyAndUntouched) {
        if (store == nullptr) _exit(13);
        if (!store->hasKey("record 0")) _exit(14);
        // The write must report that it was not saved, and the next check must still read 8: the
        // running game sees its own values even when the file cannot take them.
        if (store->setInt("Coins", 8)) _exit(15);
        if (store->getInt("Coins") != 8) _exit(16);
    } else if (store != nullptr) {
        _exit(17);
    }
    store.reset();
    if (!asideFiles(file).empty()) _exit(18);
    struct stat info {};
    // stat() needs only search permission on the folder, so it works on a file of mode 0000 too.
    // Untouched is judged here by place and size.
    if (stat(file.c_str(), &info) != 0 || info.st_size != size) _exit(19);
    _exit(0);
}

// A healthy store the player may not write (or not even read) is the player's progress: it
// stays where and as it is; a readable one still shows.
TEST_P(PreferenceStorePermissionTest, IsHandledWithoutLosingTheFile) {
    const PermissionCase& c = GetParam();
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    const std::string healthy = healthyStoreBytes(file);
    writeBytes(file, healthy);
    ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
    if (geteuid() == 0) {
        // The folder goes to the user the child becomes, so the owner bits of dirMode apply to it.
        // The file stays root's, and the child meets the bits for others: 0444 lets it read, 0000
        // does not.
        ASSERT_EQ(chown(dir.path().c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(dir.path().c_str(), c.dirMode), 0);
    EXPECT_EXIT(checkPermissionCase(file, c, static_cast<off_t>(healthy.size())),
                testing::ExitedWithCode(0), "");
    // Write permission comes back so that the folder's contents can be removed after the test.
    chmod(dir.path().c_str(), 0700);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PreferenceStorePermissionTest,
    testing::Values(PermissionCase{"Unreadable", 0000, 0700, Expect::NullAndUntouched},
                    PermissionCase{"ReadOnly", 0444, 0700, Expect::ReadOnlyAndUntouched},
                    PermissionCase{"UnreadableInAReadOnlyFolder", 0000, 0500,
                                   Expect::NullAndUntouched}),
    [](const auto& info) { return std::string(info.param.name); });

// Where no store can be made (a folder the player may not write), nothing is left behind and
// one line says the game plays without saving.
TEST(PreferenceStoreFileTest, AFolderThatMayNotBeWrittenGetsNoStoreAndNoLeftovers) {
    TempDir dir;
    const fs::path folder = dir.path() / "data";
    fs::create_directory(folder);
    if (geteuid() == 0) {
        // The outer folder is handed over as well, so that the child can reach the inner one.
        // There it is the owner, and 0500 lets it list and enter but create nothing.
        ASSERT_EQ(chown(dir.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    // The block runs in a child process, so giving up root and changing the log settings do not
    // reach the later tests. Its exit code tells which check failed.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
            log::setEchoToStderr(false);
            log::clear();
            if (openPreferenceStore(folder / "prefs.db") != nullptr) _exit(11);
            if (errorLines().size() != 1) _exit(12);
            if (errorLines()[0].find("cannot be created") == std::string::npos) _exit(13);
            if (errorLines()[0].find("playing without saving") == std::string::npos) _exit(14);
            _exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{});
    chmod(folder.c_str(), 0700);
}

}  // namespace
}  // namespace platform
