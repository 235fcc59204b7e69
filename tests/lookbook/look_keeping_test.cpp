// A finished look is kept once, whole: its row, its picture and its card-size copy.
#include <SDL_image.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "lookbook_fixture.h"

namespace lookbook_test {
namespace {

// Announces looks from a small scene world and checks what the keeper leaves on disk. Each test
// gets its own folder holding a saved game, with a world built on it. An announced look waits in
// the keeper, an update with a late enough time has it drawn and written, and the store is then
// opened afresh, so the assertions read the stored rows and image files and not only the keeper's
// memory. Times are handed to the keeper by the tests, so its delays need no real waiting; only
// the test that turns off waiting for pictures sleeps.
class LookKeepingTest : public testing::Test {
  protected:
    void SetUp() override {
        // The folder takes the running test's name, so two tests of this suite do not work in the
        // same one.
        dir_ = freshDir(testing::UnitTest::GetInstance()->current_test_info()->name());
        // The looks live in the preference store's file, and the keeper keeps nothing when that
        // file is absent, so it has to exist before a look is finished.
        makeSavedGame(dir_);
        world_ = std::make_unique<LookWorld>(dir_);
    }
    void TearDown() override {
        // The world goes first, so the keeper working in the folder is gone before the folder is
        // removed.
        world_.reset();
        fs::remove_all(dir_);
    }
    // Opens the store again on each call, so the count is of rows already written, not of looks
    // still waiting in the keeper.
    size_t kept() { return openLooks(dir_)->list().size(); }

    fs::path dir_;
    std::unique_ptr<LookWorld> world_;
};

TEST_F(LookKeepingTest, EachFinishIsKeptOnceHoweverOftenItsPopupOpens) {
    struct Step {
        const char* what;
        std::function<void(LookWorld&)> act;
        // The total number of rows after the step, not how many it adds: every step runs on the
        // same world and folder.
        size_t looks;
    };
    const std::vector<Step> steps = {
        {"finished", [](LookWorld& w) { w.announce(); }, 1},
        {"the popup opened again before the picture",
         [](LookWorld& w) {
             // Two announcements reach the keeper before it is given a chance to keep anything;
             // they must still end as one row.
             w.announce();
             w.announce();
         },
         1},
        {"the popup opened again after it was kept", [](LookWorld& w) { w.announce(); }, 1},
        {"changed and finished again",
         [](LookWorld& w) {
             w.wear("sprites/dressup/worn/lehenga_05.svg");
             w.announce();
         },
         2},
        {"back to the first look on the same screen",
         [](LookWorld& w) {
             // This is the first step's look again, from the same finisher. The count stays at 2
             // although another look was kept in between, so comparing with the latest look alone
             // would not be enough.
             w.wear("sprites/dressup/worn/lehenga_03.svg");
             w.announce();
         },
         2},
        {"the same look finished on a new play of the screen",
         [](LookWorld& w) {
             // Only the finisher changes here; slots, backdrop and screen name stay equal. The
             // count going from 2 to 3 shows that the finisher is part of what makes a finish new.
             w.newScreen();
             w.announce();
         },
         3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*world_);
        world_->keepPending();
        EXPECT_EQ(kept(), step.looks);
    }
    EXPECT_EQ(world_->keeper().kept().size(), 3u);
}

TEST_F(LookKeepingTest, TheLookIsTakenOnceItsBounceHasSettledAndDrawnWhileTheScreenGoesOn) {
    world_->announce();
    const double t = world_->engine().time();
    // Half the delay has passed, so the look has not even been taken.
    world_->keeper().update(t + lookbook::kPictureDelay / 2);
    EXPECT_EQ(kept(), 0u);
    world_->keeper().update(t + lookbook::kPictureDelay);
    EXPECT_EQ(kept(), 0u) << "the picture is still being drawn";
    // The player changes the look while its picture is drawn: the picture is of the look taken.
    world_->wear("sprites/dressup/worn/lehenga_05.svg");
    // Delay and drawing time are both over, so this update writes the row.
    world_->keeper().update(t + lookbook::kPictureDelay + lookbook::kPictureTime);
    ASSERT_EQ(kept(), 1u);

    // The reference is the same first look in a world that never changes it. Its folder lies
    // inside the test's own, so TearDown removes both.
    const fs::path otherDir = dir_ / "untouched";
    makeSavedGame(otherDir);
    {
        LookWorld untouched(otherDir);
        untouched.announce();
        untouched.keepPending();
    }
    auto changed = openLooks(dir_), first = openLooks(otherDir);
    ASSERT_TRUE(first->newest());
    // Equal bytes mean the change of lehenga during the drawing did not reach the picture.
    EXPECT_EQ(fileBytes(changed->pathOf(changed->newest()->picture)),
              fileBytes(first->pathOf(first->newest()->picture)));
}

TEST_F(LookKeepingTest, ALookDrawnWhereTheLastWasDrawnShowsNothingOfTheLast) {
    // The keeper draws each look into the pictures of the one before.
    world_->announce();
    world_->keepPending();
    world_->wear("sprites/dressup/worn/lehenga_05.svg");
    // With the skin layer hidden, the second look covers less than the first did, so pixels left
    // over from the first would show in the comparison below.
    world_->engine().findPath("Subject/SkinSlot")->setActive(false);
    world_->announce();
    world_->keepPending();
    ASSERT_EQ(kept(), 2u);

    const fs::path otherDir = dir_ / "fresh";
    makeSavedGame(otherDir);
    {
        // This keeper has drawn nothing before, so its files show how the second look should come
        // out.
        LookWorld fresh(otherDir);
        fresh.wear("sprites/dressup/worn/lehenga_05.svg");
        fresh.engine().findPath("Subject/SkinSlot")->setActive(false);
        fresh.announce();
        fresh.keepPending();
    }
    auto again = openLooks(dir_), fresh = openLooks(otherDir);
    ASSERT_TRUE(fresh->newest());
    EXPECT_EQ(fileBytes(again->pathOf(again->newest()->picture)),
              fileBytes(fresh->pathOf(fresh->newest()->picture)));
    EXPECT_EQ(fileBytes(again->pathOf(again->newest()->thumbnail)),
              fileBytes(fresh->pathOf(fresh->newest()->thumbnail)));
}

TEST_F(LookKeepingTest, AWindowKeepsTheLookOnceItsPictureIsDoneWithoutWaitingForIt) {
    // Updates no longer block until the drawing is done, so the test must let real time pass as
    // well as game time.
    world_->keeper().setWaitForPictures(false);
    world_->announce();
    const double t = world_->engine().time();
    world_->keeper().update(t + lookbook::kPictureDelay);
    // Frames go on until the picture is written; the first after it keeps the look.
    double now = t + lookbook::kPictureDelay + lookbook::kPictureTime;
    // Stops at the first kept row. The limit of 3000 frames, at 2 ms or more each, gives the
    // picture at least six seconds before the test fails.
    for (int frame = 0; kept() == 0 && frame < 3000; ++frame) {
        world_->keeper().update(now);
        now += 1.0 / 60;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(kept(), 1u);
    EXPECT_EQ(world_->keeper().kept().size(), 1u);
}

TEST_F(LookKeepingTest, TheRecordHoldsTheLookAndItsPictures) {
    core::FinishedLook judged = world_->look("bridal");
    judged.playerScore = 74;
    judged.opponentScore = 51;
    judged.result = "won";
    judged.opponent = "Meera";
    world_->keeper().announce(judged, 0);
    world_->keepPending();
    auto store = openLooks(dir_);
    const auto look = store->newest();
    ASSERT_TRUE(look);
    EXPECT_EQ(look->screen, "bridal");
    EXPECT_EQ(lookbook::resultLine(*look), "Won 74 : 51");
    EXPECT_EQ(look->opponent, "Meera");
    EXPECT_EQ(look->backdrop, "sprites/backgrounds/bg_stage_default.svg");
    // The subject's two layers in the order they were created: SkinSlot at 0, LehengaSlot at 1.
    // The backdrop is no slot and is recorded by itself.
    ASSERT_EQ(look->slots.size(), 2u);
    EXPECT_EQ(look->slots[1].slot, "LehengaSlot");
    EXPECT_EQ(look->slots[1].sprite, "sprites/dressup/worn/lehenga_03.svg");
    EXPECT_TRUE(look->slots[1].shown);
    for (const auto& [file, w, h] :
         {std::tuple{look->picture, lookbook::kPictureWidth, lookbook::kPictureHeight},
          std::tuple{look->thumbnail, lookbook::kThumbnailWidth, lookbook::kThumbnailHeight}}) {
        // Decodes the written files, so the sizes checked are those of the real images and not of
        // the record.
        SDL_Surface* image = IMG_Load(store->pathOf(file).c_str());
        ASSERT_NE(image, nullptr) << file;
        EXPECT_EQ(image->w, w);
        EXPECT_EQ(image->h, h);
        SDL_FreeSurface(image);
    }
}

TEST_F(LookKeepingTest, AHiddenLayerIsKeptAsHidden) {
    world_->engine().findPath("Subject/LehengaSlot")->setActive(false);
    world_->announce();
    world_->keepPending();
    const auto look = openLooks(dir_)->newest();
    ASSERT_TRUE(look);
    // Hiding a layer does not drop its slot: there are still two, and only the shown flag differs.
    ASSERT_EQ(look->slots.size(), 2u);
    EXPECT_FALSE(look->slots[1].shown);
    EXPECT_TRUE(look->slots[0].shown);
}

TEST_F(LookKeepingTest, WithoutASavedGameNothingIsKeptAndTheScreenGoesOn) {
    // Removed after the world was built, so the keeper finds out only when it tries to keep the
    // look.
    fs::remove(lookbook::databaseIn(dir_));
    // Empties the log so that the message looked for below can only come from this attempt.
    platform::log::clear();
    world_->announce();
    world_->keepPending();
    EXPECT_TRUE(world_->keeper().kept().empty());
    bool said = false;
    for (const platform::LogLine& line : platform::log::lines())
        said = said || line.text.starts_with("The finished look was not kept: no saved game");
    EXPECT_TRUE(said);
    // Trying to keep the look must not create a new database in place of the missing one.
    EXPECT_FALSE(fs::exists(lookbook::databaseIn(dir_)));
}

}  // namespace
}  // namespace lookbook_test
