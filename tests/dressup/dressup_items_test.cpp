// Applying a tapped item to both models.
#include "dressup_fixture.h"

namespace dressup_testing {
namespace {

// Counts over the whole log since SetUp() cleared it, so the figures within a test add up. The
// text has to match exactly.
int countdownLogs() {
    int n = 0;
    for (const auto& line : platform::log::lines()) {
        if (line.text == "Error. Check internet connection!") ++n;
    }
    return n;
}

TEST_F(DressupTest, TappingAnItemDressesBothModelsAndFramesTheSlot) {
    load();
    openCategory(6);
    tapItem(0);
    EXPECT_TRUE(slot("Player", 6).enabled());
    EXPECT_EQ(nameOf(slot("Player", 6).sprite), "dupatta_01");
    EXPECT_TRUE(slot("Opponent", 6).enabled());
    // Which item the opponent gets is left open, so only the category is checked: dupatta_ is 8
    // characters.
    EXPECT_EQ(nameOf(slot("Opponent", 6).sprite).substr(0, 8), "dupatta_");
    EXPECT_EQ(script_->ObjectId, 0);
    EXPECT_EQ(script_->Selected.get(), itemSlot(0).child(0));
    EXPECT_EQ(nameOf(itemSlot(0).getComponent<platform::UiImage>()->sprite()),
              "item_frame_selected");
    for (int i = 1; i < kSlots; ++i) {
        EXPECT_EQ(nameOf(itemSlot(i).getComponent<platform::UiImage>()->sprite()),
                  "item_frame_unselected");
    }
    // A free item opens no popup and leaves the preview button alone.
    EXPECT_FALSE(object("Canvas/Purchase").ownActive());
    EXPECT_FALSE(object("Canvas/Video").ownActive());
    EXPECT_TRUE(object("Canvas/Preview").ownActive());
    EXPECT_TRUE(object("Burst0").getComponent<platform::ParticleSystem>()->isPlaying() ||
                object("Burst1").getComponent<platform::ParticleSystem>()->isPlaying());
}

// Lehenga, saree and gown (1, 2, 3) replace one another on the player, while the opponent keeps
// all three on. The gown is tapped last in the loop so that the player is wearing it when the
// saree comes.
TEST_F(DressupTest, ExclusiveOutfitsHideOnlyOnThePlayersModel) {
    load();
    for (int c : {1, 3}) {
        openCategory(c);
        tapItem(0);
    }
    ASSERT_TRUE(slot("Player", 3).enabled());
    ASSERT_TRUE(slot("Opponent", 1).enabled());
    openCategory(2);
    tapItem(1);
    EXPECT_TRUE(slot("Player", 2).enabled());
    EXPECT_FALSE(slot("Player", 1).enabled());
    EXPECT_FALSE(slot("Player", 3).enabled());
    EXPECT_TRUE(slot("Opponent", 1).enabled());
    EXPECT_TRUE(slot("Opponent", 3).enabled());
    EXPECT_TRUE(slot("Opponent", 2).enabled());
}

// Category 7, earrings, is the counter-example: it must leave the default hair in place before
// category 4, hair, removes it.
TEST_F(DressupTest, HairHidesTheDefaultHairOtherCategoriesLeaveIt) {
    load();
    openCategory(7);
    tapItem(0);
    EXPECT_TRUE(layer("Stage/Player/DefaultHair").enabled());
    openCategory(4);
    tapItem(0);
    EXPECT_FALSE(layer("Stage/Player/DefaultHair").enabled());
    EXPECT_TRUE(layer("Stage/Opponent/DefaultHair").enabled());
}

// The extra sprite shares the index of the tapped item: skin item 1 gives hands_02 and eyeshadow
// item 2 gives eyeshadow_03_closed. Skin and eyeshadow write to the same eyelid layer, so the
// later tap decides its sprite.
TEST_F(DressupTest, ExtraLayersFollowSkinAndEyeshadow) {
    load();
    openCategory(0);
    tapItem(1);
    EXPECT_EQ(nameOf(layer("Stage/Player/Hands").sprite), "hands_02");
    EXPECT_EQ(nameOf(layer("Stage/Opponent/Eyelids").sprite).substr(0, 8), "eyelids_");
    EXPECT_FALSE(layer("Stage/Player/Eyelids").enabled());
    openCategory(15);
    tapItem(2);
    EXPECT_EQ(nameOf(layer("Stage/Player/Eyelids").sprite), "eyeshadow_03_closed");
    EXPECT_EQ(nameOf(layer("Stage/Opponent/Eyelids").sprite).substr(0, 10), "eyeshadow_");
    // Sprites only: the closed-eye layer stays hidden until the model blinks.
    EXPECT_FALSE(layer("Stage/Player/Eyelids").enabled());
}

// The price picks the popup: 150 on item 2 opens the coin purchase, 2 on item 1 opens the video
// offer. Either way the popup repeats the worn sprite in its own preview image.
TEST_F(DressupTest, LockedItemsAreWornAndOpenTheirPopup) {
    load();
    openCategory(9);
    tapItem(2);
    EXPECT_EQ(nameOf(slot("Player", 9).sprite), "nosering_03");
    EXPECT_TRUE(object("Canvas/Purchase").ownActive());
    EXPECT_FALSE(object("Canvas/Preview").ownActive());
    EXPECT_EQ(
        nameOf(object("Canvas/Purchase/Frame/Preview").getComponent<platform::UiImage>()->sprite()),
        "nosering_03");
    EXPECT_EQ(object("Canvas/Purchase/Buy/Price").getComponent<platform::TextLabel>()->text, "150");
    EXPECT_FALSE(object("Canvas/Video").ownActive());

    openCategory(10);  // closes the purchase popup
    tapItem(1);
    EXPECT_TRUE(object("Canvas/Video").ownActive());
    EXPECT_FALSE(object("Canvas/Purchase").ownActive());
    EXPECT_EQ(
        nameOf(object("Canvas/Video/Frame/Preview").getComponent<platform::UiImage>()->sprite()),
        "bangles_02");
}

// Opening a category does not count as a tap: one opening and nine taps leave the log empty, and
// the next tap reaches the total of 10.
TEST_F(DressupTest, TenthTapCallsTheCountdownEvenWhenNothingMatches) {
    load();
    openCategory(6);
    for (int tap = 1; tap <= 9; ++tap) tapItem(3);  // slot 3 still shows no item of category 6
    EXPECT_EQ(countdownLogs(), 0);
    tapItem(0);
    EXPECT_EQ(countdownLogs(), 1);
    tapItem(0);  // at or above the threshold every tap asks again
    EXPECT_EQ(countdownLogs(), 2);
}

// The script finds the item by comparing the thumbnail's sprite name with the open category's
// items, so lips_01 finds none in category 6. The earlier dupatta_02 and ObjectId 1 stay, yet no
// slot keeps the selected frame.
TEST_F(DressupTest, SpriteNameMatchingNothingAppliesNothingButResetsFrames) {
    load();
    openCategory(6);
    tapItem(1);
    ASSERT_EQ(nameOf(itemSlot(1).getComponent<platform::UiImage>()->sprite()),
              "item_frame_selected");
    // Kept as a pointer because the opponent's item is not known by name.
    const platform::Sprite* opponentBefore = slot("Opponent", 6).sprite;
    // A thumbnail of another category left in the strip.
    itemSlot(0).child(0)->getComponent<platform::UiImage>()->setSprite(
        engine_->assets().sprite("sprites/dressup/thumbs/lips_01.svg"));
    tapItem(0);
    EXPECT_EQ(nameOf(slot("Player", 6).sprite), "dupatta_02");
    EXPECT_EQ(slot("Opponent", 6).sprite, opponentBefore);
    EXPECT_EQ(script_->ObjectId, 1);
    for (int i = 0; i < kSlots; ++i) {
        EXPECT_EQ(nameOf(itemSlot(i).getComponent<platform::UiImage>()->sprite()),
                  "item_frame_unselected");
    }
}

// Both matches are applied, so ObjectId ends at the last one, 2, although slot 0 was tapped: it is
// an item index, not a slot index.
TEST_F(DressupTest, DuplicateSpriteNamesAreAppliedInTurn) {
    load();
    openCategory(2);
    tapItem(0);  // items 0 and 2 share saree_01; item 2 is coin-locked but the tapped slot is free
    EXPECT_EQ(script_->ObjectId, 2);
    EXPECT_EQ(nameOf(slot("Player", 2).sprite), "saree_01");
    EXPECT_FALSE(object("Canvas/Purchase").ownActive());
}

// Calls the script directly, since pressing a button would set a selection.
TEST_F(DressupTest, TapWithNothingSelectedDoesNothing) {
    load();
    engine_->input().setCurrentSelection(nullptr);
    script_->Dresses_fun(0);
    EXPECT_FALSE(slot("Player", 0).enabled());
}

}  // namespace
}  // namespace dressup_testing
