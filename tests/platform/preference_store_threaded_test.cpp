// The preference store opened on another thread and handed to the main one, as the windowed
// game does while SDL connects to the display; a new store's sync runs on a thread of its own
// until the first write, which waits for it.
#include <gtest/gtest.h>

#include <future>

#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(PreferenceStoreThreadedTest, AStoreOpenedOnAnotherThreadServesTheCallerAndKeepsItsWrites) {
    const scratch::ScratchDir dir("prefs-threaded");
    const fs::path file = dir / "prefs.db";
    log::clear();
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "new store" : "existing store");
        auto opening = std::async(std::launch::async, [file] { return openPreferenceStore(file); });
        std::unique_ptr<PreferenceStore> store = opening.get();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getInt("Coins"), fresh ? 0 : 41);
        // Straight away, while a new store may still be reaching the disk.
        EXPECT_TRUE(store->setInt("Coins", fresh ? 41 : 42));
        EXPECT_TRUE(store->setString("Name", "Meera"));
    }
    auto store = openPreferenceStore(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("Coins"), 42);
    EXPECT_EQ(store->getString("Name"), "Meera");
    for (const LogLine& line : log::lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    store.reset();
}

}  // namespace
}  // namespace platform
