// A look is whole or absent after a kill at any moment: a row never names a missing or broken
// picture, the database stays sound, and every look whose save returned is there.
#include <SDL_image.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>

#include "lookbook_fixture.h"

namespace lookbook_test {
namespace {

// Finishes a new look on a new screen, over and over, reporting each id once its save returned.
[[noreturn]] void keepUntilKilled(const fs::path& dataDir, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    LookWorld world(dataDir);
    for (size_t seen = 0;;) {
        world.newScreen();
        world.announce();
        world.keepPending();
        for (; seen < world.keeper().kept().size(); ++seen) {
            const std::int64_t id = world.keeper().kept()[seen];
            if (write(reportFd, &id, sizeof id) != static_cast<ssize_t>(sizeof id)) _exit(4);
        }
    }
}

std::vector<std::int64_t> readReports(int fd) {
    std::vector<std::int64_t> ids;
    std::int64_t id = 0;
    while (read(fd, &id, sizeof id) == static_cast<ssize_t>(sizeof id)) ids.push_back(id);
    return ids;
}

std::string integrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        result = sqlite3_step(stmt) == SQLITE_ROW
                     ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                     : sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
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
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            keepUntilKilled(dir, fds[1]);
        }
        close(fds[1]);
        // After the first round (killed while it makes its first look) the kill comes at a
        // random moment after a save has returned, however slow the machine is today.
        std::vector<std::int64_t> reported;
        if (&delayMs != &delaysMs.front()) {
            std::int64_t first = 0;
            if (read(fds[0], &first, sizeof first) == static_cast<ssize_t>(sizeof first))
                reported.push_back(first);
        }
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        for (std::int64_t id : readReports(fds[0])) reported.push_back(id);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself, status " << status;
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
