// Locked items in the dress-up scene: buying, giving a tried-on item back, and the default look.
// Every fixture item 2 costs 150 coins and item 1 is unlocked by an ad.
#include "core/database.h"
#include "dressup_fixture.h"

namespace dressup_testing {
namespace {

// The fixture with a coin bar, a store and a bound buy button.
std::string shopSceneText() {
    json scene = json::parse(sceneText());
    for (json& object : scene["objects"]) {
        if (object["name"] == "Canvas") {
            object["children"].push_back(
                {{"name", "Coins"},
                 {"children", {{{"name", "Amount"}, {"components", {text()}}}}}});
            object["children"].push_back({{"name", "Store"}, {"active", false}});
            for (json& popup : object["children"]) {
                if (popup["name"] != "Purchase") continue;
                popup["children"][2]["components"] = {
                    {{"type", "Button"}, {"onClick", {{{"op", "DressupScript.BuyCash_item"}}}}}};
            }
        }
        if (object["name"] == "Controller") {
            object["components"][0]["CoinsBar"] = "Canvas/Coins";
            object["components"][0]["Store"] = "Canvas/Store";
        }
    }
    return scene.dump();
}

class PurchaseTest : public DressupTest {
  protected:
    // The player's model as scene 5 dresses it: skin 0 with its hands, the stage's backdrop,
    // the face's own lens, eyebrow and lips, and the default hair.
    void wearDefaults() {
        auto wear = [&](const std::string& path, const std::string& sprite) {
            platform::SpriteRenderer& r = layer(path);
            r.setEnabled(true);
            r.sprite = engine_->assets().sprite(sprite);
        };
        wear("Stage/Player/Slot0", worn("skin_01"));
        wear("Stage/Player/Hands", worn("hands_01"));
        wear("Stage/Player/Slot13", "sprites/backgrounds/bg_stage_default.svg");
        wear("Stage/Player/Slot17", "sprites/model/lens_default.svg");
        wear("Stage/Player/Slot18", "sprites/model/eyebrow_default.svg");
        wear("Stage/Player/Slot19", "sprites/model/lips_default.svg");
    }
    void loadShop() {
        load(shopSceneText());
        wearDefaults();
    }
    void buy() {
        engine_->input().press(*object("Canvas/Purchase/Buy").getComponent<platform::Button>());
    }
    bool active(const std::string& path) { return object(path).ownActive(); }
    std::string coinBar() {
        return object("Canvas/Coins").child(0)->getComponent<platform::TextLabel>()->text;
    }
    // What the player's model wears in category c: "(off)" or the sprite's name.
    std::string wearing(int c) {
        platform::SpriteRenderer& r = slot("Player", c);
        return r.enabled() ? nameOf(r.sprite) : "(off)";
    }
};

TEST_F(PurchaseTest, ABalanceEqualToThePriceBuysAndOneCoinShortOpensTheStore) {
    for (int balance : {150, 149}) {
        SCOPED_TRACE(balance);
        TearDown();
        SetUp();
        loadShop();
        Database::setCoins(balance);
        openCategory(6);
        tapItem(2);
        ASSERT_TRUE(active("Canvas/Purchase"));
        ASSERT_FALSE(active("Canvas/Preview"));
        buy();
        const bool bought = balance == 150;
        EXPECT_EQ(Database::Coins(), bought ? 0 : 149);
        EXPECT_EQ(Database::Unlock(6, 2, false, 0), bought ? 1 : 0);
        EXPECT_FALSE(active("Canvas/Purchase"));
        EXPECT_EQ(active("Canvas/Store"), !bought);
        EXPECT_EQ(active("Canvas/Preview"), bought);
        EXPECT_EQ(itemSlot(2).child(3)->ownActive(), !bought) << "coin badge";
        EXPECT_EQ(wearing(6), bought ? "dupatta_03" : "(off)");
        if (bought) EXPECT_EQ(coinBar(), "0");
    }
    // Too few coins: the preview button waits for Cancel.
    script_->Cancel();
    EXPECT_FALSE(active("Canvas/Store"));
    EXPECT_TRUE(active("Canvas/Preview"));
}

// The three ways of giving a tried-on item back, on a model that wears the defaults, give the
// default look of the category; lens, eyebrow and lips get their own defaults back (the model
// keeps its eyes and mouth), whichever way.
TEST_F(PurchaseTest, GivingATriedOnItemBackPutsBackWhatTheModelWore) {
    enum class Way { Close, TooFewCoins, OpenAnotherCategory };
    const struct {
        int category;
        std::string after;
    } cases[] = {{0, "skin_01"},      {4, "(off)"},         {13, "bg_stage_default"},
                 {6, "(off)"},        {17, "lens_default"}, {18, "eyebrow_default"},
                 {19, "lips_default"}};
    for (Way way : {Way::Close, Way::TooFewCoins, Way::OpenAnotherCategory}) {
        // Each give-back leaves the defaults on for the next case.
        TearDown();
        SetUp();
        loadShop();
        for (const auto& c : cases) {
            SCOPED_TRACE("way " + std::to_string(static_cast<int>(way)) + ", category " +
                         std::to_string(c.category));
            openCategory(c.category);
            tapItem(2);
            ASSERT_TRUE(active("Canvas/Purchase"));
            ASSERT_NE(wearing(c.category), c.after);
            if (way == Way::Close) script_->CloseBtn();
            if (way == Way::TooFewCoins) buy();
            if (way == Way::OpenAnotherCategory) openCategory(7);
            EXPECT_EQ(wearing(c.category), c.after);
            EXPECT_FALSE(active("Canvas/Purchase"));
            if (c.category == 0) EXPECT_EQ(nameOf(layer("Stage/Player/Hands").sprite), "hands_01");
            if (c.category == 4) EXPECT_TRUE(layer("Stage/Player/DefaultHair").enabled());
        }
    }
}

TEST_F(PurchaseTest, GivingBackAnOutfitOrHairPutsBackTheFreeOneItReplaced) {
    loadShop();
    openCategory(1);
    tapItem(0);  // a free lehenga
    openCategory(2);
    tapItem(2);  // a saree to try: hides the lehenga
    ASSERT_EQ(wearing(1), "(off)");
    tapItem(1);  // another locked saree while the popup is up
    script_->CloseBtn();
    EXPECT_EQ(wearing(1), "lehenga_01");
    EXPECT_EQ(wearing(2), "(off)");

    openCategory(4);
    tapItem(0);  // free hair
    tapItem(2);
    buy();  // no coins
    EXPECT_EQ(wearing(4), "hair_01");
    EXPECT_FALSE(layer("Stage/Player/DefaultHair").enabled());
    EXPECT_TRUE(active("Canvas/Store"));

    // The closed-eye layer goes back with the eyeshadow it followed.
    openCategory(15);
    tapItem(2);
    ASSERT_EQ(nameOf(layer("Stage/Player/Eyelids").sprite), "eyeshadow_03_closed");
    script_->CloseBtn();
    EXPECT_EQ(nameOf(layer("Stage/Player/Eyelids").sprite), "(none)");
}

// With no tap to give back (nothing tried on since the popup last closed), closing puts the
// open category's default look on.
TEST_F(PurchaseTest, TheDefaultLookOfEachCategory) {
    const struct {
        int category;
        bool slotShownBefore;
        std::string after;
    } cases[] = {
        {17, false, "(off)"}, {17, true, "lens_default"}, {18, true, "eyebrow_default"},
        {19, false, "(off)"}, {0, false, "skin_01"},      {13, false, "bg_stage_default"},
        {4, true, "(off)"},   {6, true, "(off)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        TearDown();
        SetUp();
        load();
        layer("Stage/Player/Hands").sprite = nullptr;
        layer("Stage/Player/DefaultHair").setEnabled(false);
        slot("Player", c.category).setEnabled(c.slotShownBefore);
        openCategory(c.category);
        script_->CloseBtn();
        EXPECT_EQ(wearing(c.category), c.after);
        if (c.category == 17 && !c.slotShownBefore) {
            EXPECT_EQ(nameOf(slot("Player", 17).sprite), "lens_default") << "sprite set, still off";
        }
        if (c.category == 0) EXPECT_EQ(nameOf(layer("Stage/Player/Hands").sprite), "hands_01");
        EXPECT_EQ(layer("Stage/Player/DefaultHair").enabled(), c.category == 4);
    }
}

TEST_F(PurchaseTest, LeavingThePurchasePopupKeepsTheUnpaidItemOnClosingTakesItOff) {
    loadShop();
    openCategory(6);
    tapItem(2);
    script_->PurchasePopupClose();
    EXPECT_FALSE(active("Canvas/Purchase"));
    EXPECT_TRUE(active("Canvas/Preview"));
    EXPECT_EQ(wearing(6), "dupatta_03");
    EXPECT_EQ(Database::Unlock(6, 2, false, 0), 0);
    openCategory(7);
    EXPECT_EQ(wearing(6), "dupatta_03") << "no popup is open, so the switch keeps it";

    openCategory(8);
    tapItem(2);
    script_->CloseBtn();
    EXPECT_FALSE(active("Canvas/Purchase"));
    EXPECT_TRUE(active("Canvas/Preview"));
    EXPECT_EQ(wearing(8), "(off)");
}

// The strip stays usable behind a lock popup. A later tap takes the offered item off, so the
// popup must not stay up to sell the new item for the old one's price.
TEST_F(PurchaseTest, AnotherTapWithdrawsTheOfferOfTheItemItTakesOff) {
    loadShop();
    Database::setCoins(500);
    openCategory(6);
    tapItem(2);  // 150 coins
    tapItem(0);  // free
    EXPECT_FALSE(active("Canvas/Purchase"));
    EXPECT_TRUE(active("Canvas/Preview"));
    EXPECT_EQ(wearing(6), "dupatta_01");

    tapItem(2);
    tapItem(1);  // for a video
    EXPECT_FALSE(active("Canvas/Purchase"));
    EXPECT_TRUE(active("Canvas/Video"));
    EXPECT_FALSE(active("Canvas/Preview"));
    tapItem(2);
    EXPECT_FALSE(active("Canvas/Video"));
    ASSERT_TRUE(active("Canvas/Purchase"));
    buy();
    EXPECT_EQ(Database::Coins(), 350);
    EXPECT_EQ(Database::Unlock(6, 2, false, 0), 1);
    EXPECT_EQ(Database::Unlock(6, 0, false, 0), 0);
    EXPECT_EQ(Database::Unlock(6, 1, false, 0), 0);

    // Giving back the last of several tried items puts back what was worn before the first.
    openCategory(7);
    tapItem(0);
    tapItem(2);
    tapItem(1);
    script_->CloseBtn();
    EXPECT_EQ(wearing(7), "earrings_01");
}

TEST_F(PurchaseTest, AnUnreadablePriceIsReportedAndUnlocksNothing) {
    loadShop();
    Database::setCoins(1000);
    openCategory(9);
    tapItem(2);
    object("Canvas/Purchase/Buy/Price").getComponent<platform::TextLabel>()->text = "1.5k";
    platform::log::clear();
    buy();
    EXPECT_EQ(Database::Coins(), 1000);
    EXPECT_EQ(Database::Unlock(9, 2, false, 0), 0);
    EXPECT_FALSE(active("Canvas/Purchase"));
    EXPECT_TRUE(active("Canvas/Preview"));
    EXPECT_EQ(wearing(9), "(off)");
    const auto lines = platform::log::lines();
    int errors = 0;
    for (const auto& line : lines) {
        if (line.level != platform::LogLevel::Error) continue;
        ++errors;
        EXPECT_NE(line.text.find("item 2 in category 9"), std::string::npos) << line.text;
    }
    EXPECT_EQ(errors, 1);
}

TEST_F(PurchaseTest, ThePurchaseStepBuysForAnyPanelAndSharesTheUnlockRecord) {
    loadShop();
    Database::setCoins(400);
    platform::SceneObject& price = object("Canvas/Purchase/Buy/Price");
    price.getComponent<platform::TextLabel>()->text = "300";
    platform::SceneObject& badge = *itemSlot(3).child(3);
    badge.setActive(true);
    EXPECT_EQ(script_->purchaseItem(12, 3, &price, &badge), core::Purchase::Bought);
    EXPECT_EQ(Database::Coins(), 100);
    EXPECT_FALSE(badge.ownActive());
    EXPECT_EQ(coinBar(), "100");
    EXPECT_EQ(Database::Unlock(1, 23, false, 0), 1) << "(12, 3) and (1, 23) share a record";
}

}  // namespace
}  // namespace dressup_testing
