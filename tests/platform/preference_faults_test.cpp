// The preference store on a failing machine: a full disk at start or during play, and journal
// files left without their store. The player's progress is never moved aside or lost, and a
// write that did not reach the disk says so.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// SQLite's own file system with a switch: while `full`, every write fails as on a full disk
// and shared memory cannot grow (what opening a store on a full disk meets first).
class FullDisk {
  public:
    FullDisk() {
        testThread = true;
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "full-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FullDisk::open;
        methods_ = {};
        methods_.iVersion = 2;
        methods_.xClose = [](sqlite3_file* f) {
            int rc = real(f)->pMethods->xClose(real(f));
            f->pMethods = nullptr;
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xRead(real(f), b, n, o);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return full || (fullForOthers && !testThread)
                       ? SQLITE_FULL
                       : real(f)->pMethods->xWrite(real(f), b, n, o);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) {
            ++syncsHere;
            return real(f)->pMethods->xSync(real(f), flags);
        };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        methods_.xLock = [](sqlite3_file* f, int l) {
            return real(f)->pMethods->xLock(real(f), l);
        };
        methods_.xUnlock = [](sqlite3_file* f, int l) {
            return real(f)->pMethods->xUnlock(real(f), l);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) {
            return real(f)->pMethods->xSectorSize(real(f));
        };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
            if (full && extend) return SQLITE_IOERR_SHMSIZE;
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, p);
        };
        methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int del) {
            return real(f)->pMethods->xShmUnmap(real(f), del);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() {
        full = false;
        fullForOthers = false;
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }

    // Read by the store's background threads too.
    static inline std::atomic<bool> full = false;
    // The same, for the store's own threads only.
    static inline std::atomic<bool> fullForOthers = false;
    static inline thread_local bool testThread = false;
    // Flushes to the disk asked for on the calling thread.
    static inline thread_local int syncsHere = 0;

  private:
    struct File {
        sqlite3_file base;
    };
    static sqlite3_file* real(sqlite3_file* f) {
        return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1);
    }
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags,
                    int* outFlags) {
        auto* self = static_cast<FullDisk*>(vfs->pAppData);
        f->pMethods = nullptr;
        const int rc = self->base_->xOpen(self->base_, name, real(f), flags, outFlags);
        if (real(f)->pMethods) f->pMethods = &self->methods_;
        return rc;
    }

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

class PreferenceFaultTest : public testing::Test {
  protected:
    void SetUp() override {
        log::setEchoToStderr(false);
        log::clear();
    }
    void TearDown() override {
        setWriteFailureListener(nullptr);
        log::setEchoToStderr(true);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const LogLine& l : log::lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
    void makeStore(int coins) {
        auto store = openPreferenceStore(file);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->setInt("Coins", coins));
        ASSERT_TRUE(store->setString("Name", "Meera"));
    }

    FullDisk disk;
    scratch::ScratchDir scratch_{"prefs-faults"};
    const fs::path dir = scratch_.path();
    const fs::path file = dir / "prefs.db";
};

TEST_F(PreferenceFaultTest, AFullDiskAtStartKeepsTheStoreWhereItIs) {
    makeStore(120);
    const std::string before = bytes(file);
    FullDisk::full = true;
    log::clear();
    EXPECT_EQ(openPreferenceStore(file), nullptr) << "nothing can be saved on a full disk";
    const auto lines = errors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("left it as it is: playing without saving"), std::string::npos)
        << lines[0];
    EXPECT_TRUE(bytes(file) == before) << "the healthy store was moved or replaced";
    for (const std::string& name : names()) EXPECT_FALSE(name.starts_with("prefs.db.broken"));

    FullDisk::full = false;  // space is back: the coins are there
    auto store = openPreferenceStore(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("Coins"), 120);
    EXPECT_EQ(store->getString("Name"), "Meera");
}

// A first start on a full disk: no store, one line, and nothing half-made left beside where the
// store goes; once there is space the next start makes it.
TEST_F(PreferenceFaultTest, AFullDiskAtTheFirstStartLeavesNothingHalfMade) {
    FullDisk::full = true;
    EXPECT_EQ(openPreferenceStore(file), nullptr);
    const auto lines = errors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot be created"), std::string::npos) << lines[0];
    for (const std::string& name : names())
        EXPECT_FALSE(name.starts_with("prefs.db.")) << name << " was left behind";

    FullDisk::full = false;
    {
        auto store = openPreferenceStore(file);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->setInt("Coins", 5));
    }
    EXPECT_EQ(names(), std::vector<std::string>{"prefs.db"});
}

TEST_F(PreferenceFaultTest, AWriteThatDidNotCommitSaysSoAndIsTriedAgain) {
    makeStore(120);
    auto store = openPreferenceStore(file);
    ASSERT_NE(store, nullptr);
    std::vector<std::string> heard;
    setWriteFailureListener([&](const std::string& why) { heard.push_back(why); });

    FullDisk::full = true;
    EXPECT_FALSE(store->setInt("Coins", 150));
    EXPECT_FALSE(store->setString("Look", "gold"));
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_NE(heard[0].find("full"), std::string::npos) << heard[0];
    EXPECT_EQ(store->getInt("Coins"), 150) << "the run goes on with what the player did";
    EXPECT_EQ(store->getString("Look"), "gold");
    EXPECT_TRUE(store->hasKey("Look"));
    {
        auto other = openPreferenceStore(file);  // another reader sees only what is on disk
        FullDisk::full = false;
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->getInt("Coins"), 120);
        EXPECT_FALSE(other->hasKey("Look"));
    }

    // Space is back: the next write goes through and takes the missed ones along.
    EXPECT_TRUE(store->setInt("Music", 1));
    store.reset();
    store = openPreferenceStore(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("Coins"), 150);
    EXPECT_EQ(store->getString("Look"), "gold");
    EXPECT_EQ(store->getInt("Music"), 1);
    EXPECT_EQ(heard.size(), 2u);
}

// A busy disk makes a flush take a tenth of a second and more, so the game's writes must not
// wait for one, the first write of a run included: the journal it goes to is started on a
// thread of the store's own. Whether that is done or not when the write comes, the write waits
// for no disk on its own thread and is kept.
TEST_F(PreferenceFaultTest, TheFirstWritesOfARunWaitForNoDiskAndAreKept) {
    for (const bool newStore : {true, false}) {
        SCOPED_TRACE(newStore ? "a new store" : "a store of earlier runs");
        fs::remove(file);
        if (!newStore) makeStore(120);
        log::clear();
        {
            auto store = openPreferenceStore(file);
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(store->getInt("Coins"), newStore ? 0 : 120) << "a read waits for nothing";
            FullDisk::syncsHere = 0;
            EXPECT_TRUE(store->setInt("HintSeen", 1));
            EXPECT_TRUE(store->setString("Name", "Asha"));
            EXPECT_EQ(FullDisk::syncsHere, 0);
            EXPECT_EQ(store->getInt("HintSeen"), 1);
        }
        auto store = openPreferenceStore(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getInt("HintSeen"), 1);
        EXPECT_EQ(store->getString("Name"), "Asha");
        EXPECT_EQ(store->getInt("Coins"), newStore ? 0 : 120);
        EXPECT_EQ(errors(), std::vector<std::string>{});
    }
}

// Starting the journal ahead is a saving, not a duty: when it fails the first write pays the
// flush itself and is kept, and the failure is said once.
TEST_F(PreferenceFaultTest, AJournalThatCannotBeStartedAheadCostsOnlyTheFlush) {
    makeStore(120);
    log::clear();
    FullDisk::fullForOthers = true;
    auto store = openPreferenceStore(file);
    ASSERT_NE(store, nullptr);
    FullDisk::syncsHere = 0;
    EXPECT_TRUE(store->setInt("Coins", 150));
    EXPECT_GT(FullDisk::syncsHere, 0);
    EXPECT_TRUE(store->setInt("Music", 1));
    const auto lines = errors();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("journal could not be started"), std::string::npos) << lines[0];
    store.reset();
    FullDisk::fullForOthers = false;
    store = openPreferenceStore(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("Coins"), 150);
    EXPECT_EQ(store->getInt("Music"), 1);
}

TEST_F(PreferenceFaultTest, PlayingWithoutSavingReportsEveryWrite) {
    auto store = makeUnsavedPreferenceStore();
    int heard = 0;
    setWriteFailureListener([&](const std::string&) { ++heard; });
    EXPECT_FALSE(store->setInt("Coins", 5));
    EXPECT_FALSE(store->setString("Name", "Asha"));
    EXPECT_EQ(store->getInt("Coins"), 5);
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(makeMemoryPreferenceStore()->setInt("Coins", 5));
}

// Journals left without their store: a kill between the renames of a move aside, or a player
// who deleted only the main file. The next start must neither replay nor truncate them.
TEST_F(PreferenceFaultTest, JournalsWithoutTheirStoreAreKeptAndNeverTruncated) {
    struct Case {
        const char* name;
        bool brokenStoreAside;  // the move aside that was cut short had moved the main file
    };
    for (const Case c : {Case{"MoveCutShort", true}, Case{"MainFileDeleted", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        log::clear();
        std::string wal;
        {
            auto store = openPreferenceStore(file);
            ASSERT_NE(store, nullptr);
            ASSERT_TRUE(store->setInt("Coins", 70));
            // While the store is open its writes sit in the journal, not yet in the file.
            std::ifstream in(file.string() + "-wal", std::ios::binary);
            wal.assign(std::istreambuf_iterator<char>(in), {});
            ASSERT_FALSE(wal.empty());
            const fs::path aside = dir / "prefs.db.broken-20240101T000000Z";
            if (c.brokenStoreAside) fs::copy_file(file, aside);
            fs::remove(file);  // the process dies here; the journal stays behind
            fs::copy_file(file.string() + "-wal", dir / "saved-wal");
        }
        // The store object above closed its connection on a deleted file; put the journal back
        // as the kill would have left it.
        fs::copy_file(dir / "saved-wal", file.string() + "-wal",
                      fs::copy_options::overwrite_existing);
        fs::remove(dir / "saved-wal");
        fs::remove(file.string() + "-shm");

        auto store = openPreferenceStore(file);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->setInt("Fresh", 1)) << "the next start saves again";
        const auto lines = errors();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("were left without it"), std::string::npos) << lines[0];
        fs::path kept;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string n = e.path().filename();
            if (n.starts_with("prefs.db.broken-") && n.ends_with("-wal")) kept = e.path();
        }
        ASSERT_FALSE(kept.empty()) << "the journal is gone";
        std::ifstream in(kept, std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == wal)
            << "the journal was changed";
        if (c.brokenStoreAside) {
            EXPECT_EQ(kept.filename().string(), "prefs.db.broken-20240101T000000Z-wal")
                << "back beside the store it belongs to";
        }
    }
}

}  // namespace
}  // namespace platform
