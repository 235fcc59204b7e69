// A look is whole or absent after a kill at any moment: a row never names a missing or broken
// picture, the database stays sound, and every look whose save returned is there.
#include <SDL_image.h>

#include <algorithm>
#include <random>
#include <set>

#include "kill_rounds.h"
#include "lookbook_fixture.h"

namespace lookbook_test {
namespace {

using kill_rounds::integrityCheck;

// Finishes a new look on a new screen, over and over, reporting each id once its save returned.
[[noreturn]] void keepUntilKilled(const fs::path& dataDir, int reportFd) {
    LookWorld world(dataDir);
    for (size_t seen = 0;;) {
        world.newScreen();
        world.announce();
        world.keepPending();
        for (; seen < world.keeper().kept().size(); ++seen)
            kill_rounds::report(reportFd, world.keeper().kept()[seen]);
    }
}

bool wholePng(const fs::path& file, int width, int height) {
    SDL_Surface* image = IMG_Load(file.c_str());
    const bool whole = image && image->w == width && image->h == height;
    if (image) SDL_FreeSurface(image);
    return whole;
}

TEST(LookDurabilityTest, AKilledSaveLeavesEachLookWholeOrAbsent) {
    const fs::path dir = freshDir("durability");
    makeSavedGame(dir);
    std::mt19937 random(2024);
    std::vector<int> delaysMs = {5};
    for (int round = 0; round < 6; ++round)
        delaysMs.push_back(std::uniform_int_distribution<int>(0, 700)(random));

    size_t totalReported = 0;
    for (int delayMs : delaysMs) {
        SCOPED_TRACE(testing::Message() << "killed after " << delayMs << " ms");
        // After the first round (killed while it makes its first look) the kill comes at a
        // random moment after a save has returned, however slow the machine is today.
        const auto run = kill_rounds::killAfter<std::int64_t>(
            [&](int reportFd) { keepUntilKilled(dir, reportFd); }, delayMs,
            &delayMs != &delaysMs.front());
        const std::vector<std::int64_t>& reported = run.reports;
        ASSERT_TRUE(run.killed) << "the saver stopped by itself, status " << run.status;
        totalReported += reported.size();

        EXPECT_EQ(integrityCheck(lookbook::databaseIn(dir)), "ok");
        // The game's next start opens both stores as they are.
        platform::log::clear();
        ASSERT_NE(platform::openPreferenceStore(lookbook::databaseIn(dir)), nullptr);
        auto store = openLooks(dir);
        ASSERT_NE(store, nullptr);
        std::set<std::int64_t> present;
        for (const lookbook::LookRecord& look : store->list()) {
            present.insert(look.id);
            EXPECT_TRUE(wholePng(store->pathOf(look.picture), lookbook::kPictureWidth,
                                 lookbook::kPictureHeight))
                << look.picture;
            EXPECT_TRUE(wholePng(store->pathOf(look.thumbnail), lookbook::kThumbnailWidth,
                                 lookbook::kThumbnailHeight))
                << look.thumbnail;
        }
        for (std::int64_t id : reported) EXPECT_TRUE(present.contains(id)) << "lost look " << id;
        // What a cut save left is swept; what a look names stays.
        store->sweepOrphans(0);
        std::set<std::string> named;
        for (const lookbook::LookRecord& look : store->list()) {
            named.insert(look.picture);
            named.insert(look.thumbnail);
        }
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(lookbook::looksFolderIn(dir), ec))
            EXPECT_TRUE(named.contains(entry.path().filename().string()))
                << entry.path().filename() << " is left without a look";
        EXPECT_EQ(store->list().size(), present.size());
    }
    EXPECT_GT(totalReported, 0u) << "no save ever returned, so nothing was tested";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace lookbook_test
