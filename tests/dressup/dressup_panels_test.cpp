// Opening category panels: slots, lock badges, in-memory prices, and leaving a try-on.
#include "core/database.h"
#include "dressup_fixture.h"

namespace dressup_testing {
namespace {

TEST_F(DressupTest, CategoryWithNoSlotsHidesEverySlotAndLeavesItsButtonUnselected) {
    load();
    openCategory(1);
    ASSERT_TRUE(itemSlot(0).ownActive());
    openCategory(5);
    EXPECT_EQ(script_->Itemsid, 5);
    for (int i = 0; i < kSlots; ++i) EXPECT_FALSE(itemSlot(i).ownActive()) << i;
    EXPECT_EQ(buttonSprite(5), "category_btn_unselected");
    EXPECT_EQ(buttonSprite(1), "category_btn_unselected");
    // The thumbnails still change to the new category's.
    EXPECT_EQ(nameOf(itemSlot(0).child(0)->getComponent<platform::UiImage>()->sprite()),
              "jewellery_01");
}

TEST_F(DressupTest, OpeningACategoryShowsItsSlotsHighlightedAndScaled) {
    load();
    openCategory(3);
    EXPECT_EQ(buttonSprite(3), "category_btn_selected");
    for (int i = 0; i < kSlots; ++i) EXPECT_EQ(itemSlot(i).ownActive(), i < kItems) << i;
    EXPECT_EQ(itemSlot(0).child(1)->localScale().x, 1.3f);
    auto* thumbImage = itemSlot(1).child(0)->getComponent<platform::UiImage>();
    EXPECT_EQ(nameOf(thumbImage->sprite()), "gown_02");
    EXPECT_TRUE(object("Canvas/Preview").ownActive());
    EXPECT_TRUE(object("Canvas/MakeupBtn").ownActive());
}

// Prices 0 / 2 / 150 of items 0 / 1 / 2, with and without unlock records.
TEST_F(DressupTest, LockBadgesFollowPriceAndUnlockRecords) {
    struct Case {
        int item;
        bool unlocked;
        bool adBadge;
        bool coinBadge;
        int priceAfter;
    };
    const Case cases[] = {
        {0, false, false, false, 0}, {0, true, false, false, 1},   {1, false, true, false, 2},
        {1, true, false, false, 1},  {2, false, false, true, 150}, {2, true, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item) + (c.unlocked ? " unlocked" : " locked"));
        TearDown();
        SetUp();
        if (c.unlocked) Database::Unlock(6, c.item, true, 1);
        load();
        openCategory(6);
        platform::SceneObject& s = itemSlot(c.item);
        EXPECT_EQ(s.child(2)->ownActive(), c.adBadge);
        EXPECT_EQ(s.child(3)->ownActive(), c.coinBadge);
        if (c.coinBadge) {
            EXPECT_EQ(s.child(3)->child(0)->getComponent<platform::TextLabel>()->text, "150");
        }
        EXPECT_EQ(script_->Item_Array[6].price[c.item], c.priceAfter);
        // The record of another category does not leak into this one.
        EXPECT_EQ(script_->Item_Array[7].price[c.item], c.item == 0 ? 0 : c.item == 1 ? 2 : 150);
    }
}

TEST_F(DressupTest, PressingACategoryWithNothingSelectedOnlyChangesTheCategory) {
    load();
    engine_->input().setCurrentSelection(nullptr);
    script_->DressPanel_Creation(4);
    EXPECT_EQ(script_->Itemsid, 4);
    EXPECT_FALSE(object("Canvas/MakeupBtn").ownActive());
    for (int i = 0; i < kSlots; ++i) EXPECT_TRUE(itemSlot(i).ownActive()) << i;
    EXPECT_EQ(nameOf(itemSlot(0).child(0)->getComponent<platform::UiImage>()->sprite()), "(none)");
}

TEST_F(DressupTest, CategoryOutsideTheSceneIsReportedAndChangesNothing) {
    load();
    script_->DressPanel_Creation(kCategories);
    EXPECT_EQ(script_->Itemsid, 0);
    ASSERT_FALSE(platform::log::lines().empty());
    EXPECT_NE(platform::log::lines().back().text.find("category button 20"), std::string::npos);
}

// Leaving a tried-on locked item by opening another category: both popups close and the
// tried-on item comes off again (what the model wore comes back: dressup_purchase_test.cpp).
TEST_F(DressupTest, SwitchingWithALockPopupOpenClosesBothPopupsAndTakesTheItemOff) {
    load();
    openCategory(6);
    tapItem(2);  // coin-locked: worn, purchase popup open
    ASSERT_TRUE(object("Canvas/Purchase").ownActive());
    ASSERT_TRUE(slot("Player", 6).enabled());
    openCategory(1);
    EXPECT_FALSE(object("Canvas/Purchase").ownActive());
    EXPECT_FALSE(object("Canvas/Video").ownActive());
    EXPECT_FALSE(slot("Player", 6).enabled());
    EXPECT_EQ(script_->Itemsid, 1);
}

TEST_F(DressupTest, SwitchingWithoutAPopupKeepsTheWornItem) {
    load();
    openCategory(6);
    tapItem(0);
    openCategory(7);
    EXPECT_TRUE(slot("Player", 6).enabled());
    EXPECT_EQ(nameOf(slot("Player", 6).sprite), "dupatta_01");
}

// The gold frame of the item strip follows what the player's model wears from the open
// category: a slot tapped last in another category (here a locked item given back) is not
// framed, and a category worn from before shows its item framed when opened again.
TEST_F(DressupTest, GoldFrameMarksTheItemWornFromTheOpenCategory) {
    auto framed = [&] {
        std::vector<int> out;
        for (int i = 0; i < kItems; ++i) {
            if (nameOf(itemSlot(i).getComponent<platform::UiImage>()->sprite()) ==
                "item_frame_selected")
                out.push_back(i);
        }
        return out;
    };
    load();
    openCategory(6);
    tapItem(0);  // dupatta_01, free to wear
    openCategory(7);
    tapItem(2);  // coin-locked earrings: tried on, then given back
    ASSERT_EQ(framed(), std::vector<int>{2});
    script_->CloseBtn();
    openCategory(8);
    EXPECT_EQ(framed(), std::vector<int>{}) << "nothing worn from category 8";
    openCategory(7);
    EXPECT_EQ(framed(), std::vector<int>{}) << "the earrings went back";
    openCategory(6);
    EXPECT_EQ(framed(), std::vector<int>{0});
    // A hidden layer frames nothing even though its sprite is still set.
    slot("Player", 6).setEnabled(false);
    openCategory(6);
    EXPECT_EQ(framed(), std::vector<int>{});
}

}  // namespace
}  // namespace dressup_testing
