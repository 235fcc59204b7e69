// Undo and redo of the player's look, and the die's random complete look, on the dress-up
// fixture. Fixture item 0 of every category is free, item 1 waits for an ad, item 2 costs 150.
#include <functional>

#include "ads/ad_countdown_manager.h"
#include "core/database.h"
#include "core/look_history.h"
#include "dressup/random_look.h"
#include "dressup_fixture.h"

namespace dressup_testing {
namespace {

// The fixture with a look history over the player's model, undo and redo buttons, a bound buy
// button and the die with its hidden slot; category 5 shows its items.
std::string aidsSceneText() {
    json scene = json::parse(sceneText());
    for (json& object : scene["objects"]) {
        if (object["name"] == "Canvas") {
            object["children"].push_back(
                {{"name", "Undo"},
                 {"components",
                  {image(), {{"type", "Button"}, {"onClick", {{{"op", "LookHistory.Undo"}}}}}}}});
            object["children"].push_back(
                {{"name", "Redo"},
                 {"components",
                  {image(), {{"type", "Button"}, {"onClick", {{{"op", "LookHistory.Redo"}}}}}}}});
            object["children"].push_back({{"name", "Store"}, {"active", false}});
            object["children"].push_back(
                {{"name", "Coins"},
                 {"children", {{{"name", "Amount"}, {"components", {text()}}}}}});
            for (json& popup : object["children"]) {
                if (popup["name"] != "Purchase") continue;
                popup["children"][2]["components"] = {
                    {{"type", "Button"}, {"onClick", {{{"op", "DressupScript.BuyCash_item"}}}}}};
            }
        }
        if (object["name"] == "Controller") {
            object["components"][0]["DpanelCreation"][5] = kItems;
            object["components"][0]["CoinsBar"] = "Canvas/Coins";
            object["components"][0]["Store"] = "Canvas/Store";
            object["components"].push_back(
                {{"type", "RandomLook"}, {"dressup", "Controller"}, {"slot", "Controller/Die"}});
            json slotChildren = json::array();
            slotChildren.push_back({{"name", "Thumb"}, {"components", {image()}}});
            slotChildren.push_back({{"name", "Deco"}});
            slotChildren.push_back({{"name", "Ad"}, {"active", false}});
            slotChildren.push_back({{"name", "Coin"}, {"active", false}});
            json dieSlot = {
                {"name", "Slot"}, {"components", {image()}}, {"children", slotChildren}};
            json die = {{"name", "Die"}, {"active", false}, {"children", json::array({dieSlot})}};
            object["children"] = json::array({die});
        }
    }
    scene["objects"].push_back({{"name", "History"},
                                {"components",
                                 {{{"type", "LookHistory"},
                                   {"subjects", {"Stage/Player"}},
                                   {"spriteOnly", {"Stage/Player/Eyelids"}},
                                   {"holdWhileOpen", {"Canvas/Purchase", "Canvas/Video"}},
                                   {"undoButton", "Canvas/Undo"},
                                   {"redoButton", "Canvas/Redo"}}}}});
    return scene.dump();
}

class LookHistoryTest : public DressupTest {
  protected:
    void SetUp() override {
        DressupTest::SetUp();
        fresh();
    }
    // A new engine and an empty store around a freshly loaded scene.
    void fresh(uint64_t seed = 7, const std::function<void()>& before = {}) {
        engine_.reset();
        store_ = platform::makeMemoryPreferenceStore();
        platform::setPreferences(store_.get());
        if (before) before();
        engine_ = std::make_unique<platform::Engine>(platform::EngineConfig{SHAADI_ASSETS, seed});
        load(aidsSceneText());
        history_ = engine_->findComponent<LookHistory>();
        ASSERT_NE(history_, nullptr);
    }
    core::Look look() {
        return core::captureLook(
            {platform::Handle<platform::SceneObject>(&object("Stage/Player"))});
    }
    // A tap as the player makes it, and the frame that follows it.
    void tap(int category, int item) {
        openCategory(category);
        tapItem(item);
        frame();
    }
    void frame() { engine_->step(1.0 / 60); }
    void press(const std::string& path) {
        engine_->input().press(*object(path).getComponent<platform::Button>());
        frame();
    }
    bool interactable(const std::string& path) {
        return object(path).getComponent<platform::Button>()->interactable;
    }
    LookHistory* history_ = nullptr;
};

// Each category rule's side effects come back with one undo and go again with one redo.
TEST_F(LookHistoryTest, UndoAndRedoTakeBackEachCategoryRuleWhole) {
    struct Case {
        const char* rule;
        std::vector<std::pair<int, int>> before;  // taps that set the look up
        std::pair<int, int> change;
        std::string slot;  // a layer the change's side rule touches
        bool shownBefore;  // that layer before the change
        std::string spriteBefore;
    };
    const std::vector<Case> cases = {
        {"an exclusive outfit hides the one worn", {{1, 0}}, {2, 0}, "Slot1", true, "lehenga_01"},
        {"hair hides the default hair", {}, {4, 0}, "DefaultHair", true, "default_hair"},
        {"category 0 sets the hands layer", {}, {0, 0}, "Hands", true, "(none)"},
        {"eyeshadow sets the closed eyes", {}, {15, 0}, "Slot15", false, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        fresh();
        for (auto [category, item] : c.before) tap(category, item);
        const core::Look before = look();
        tap(c.change.first, c.change.second);
        const core::Look after = look();
        ASSERT_NE(before, after);
        press("Canvas/Undo");
        EXPECT_EQ(look(), before);
        platform::SpriteRenderer& layerShown = layer("Stage/Player/" + c.slot);
        EXPECT_EQ(layerShown.enabled(), c.shownBefore);
        EXPECT_EQ(nameOf(layerShown.sprite), c.spriteBefore);
        EXPECT_FALSE(layer("Stage/Player/Slot" + std::to_string(c.change.first)).enabled());
        press("Canvas/Redo");
        EXPECT_EQ(look(), after);
    }
}

TEST_F(LookHistoryTest, ANewTapClearsRedoAndTheHistoryKeepsFiftySteps) {
    tap(6, 0);
    tap(7, 0);
    press("Canvas/Undo");
    EXPECT_TRUE(interactable("Canvas/Redo"));
    tap(8, 0);
    EXPECT_FALSE(history_->steps().canRedo());
    EXPECT_FALSE(interactable("Canvas/Redo"));

    // Sixty changes: the outfits take turns, each hiding the other.
    fresh();
    const core::Look start = look();
    for (int k = 0; k < 60; ++k) tap(1 + k % 2, 0);
    for (int k = 0; k < 60; ++k) press("Canvas/Undo");
    EXPECT_EQ(look(), start);
    EXPECT_FALSE(interactable("Canvas/Undo"));
}

TEST_F(LookHistoryTest, KeysUndoAndRedo) {
    const core::Look before = look();
    tap(6, 0);
    const core::Look after = look();
    for (const auto& [key, expected] : std::vector<std::pair<std::string, core::Look>>{
             {"Ctrl+Z", before}, {"Ctrl+Y", after}, {"Ctrl+Z", before}, {"Ctrl+Shift+Z", after}}) {
        engine_->input().queueKey(key);
        frame();
        EXPECT_EQ(look(), expected) << key;
    }
}

// A blink shows and hides the eyelids: that is no step, and undo leaves the blink alone while
// it gives the eyeshadow's closed-eye sprite back.
TEST_F(LookHistoryTest, ABlinkIsNoStepAndUndoLeavesItsLidsAlone) {
    tap(15, 0);
    platform::SpriteRenderer& lids = layer("Stage/Player/Eyelids");
    ASSERT_EQ(nameOf(lids.sprite), "eyeshadow_01_closed");
    lids.setEnabled(true);  // mid-blink
    frame();
    lids.setEnabled(false);
    frame();
    lids.setEnabled(true);
    press("Canvas/Undo");
    EXPECT_EQ(nameOf(lids.sprite), "(none)");
    EXPECT_TRUE(lids.enabled()) << "the blink's own";
    EXPECT_FALSE(history_->steps().canUndo()) << "the eyeshadow was the only step";
}

// The frame's look check in place says "changed" exactly when a new capture would differ.
TEST_F(LookHistoryTest, TheLookCheckedInPlaceChangesExactlyWhenItsCaptureDoes) {
    const std::vector<platform::Handle<platform::SceneObject>> subjects = {
        platform::Handle<platform::SceneObject>(&object("Stage/Player"))};
    const std::vector<platform::Handle<platform::SceneObject>> only = {
        platform::Handle<platform::SceneObject>(&object("Stage/Player/Eyelids"))};
    platform::SpriteRenderer& lids = layer("Stage/Player/Eyelids");
    platform::SpriteRenderer& outfit = layer("Stage/Player/Slot1");
    const platform::Sprite* other = engine_->assets().sprite("sprites/dressup/worn/lehenga_05.svg");
    ASSERT_NE(other, nullptr);
    struct Change {
        const char* what;
        std::function<void()> make;
        bool changesTheLook;
    };
    const std::vector<Change> changes = {
        {"nothing", [] {}, false},
        {"the lids blink (their showing is the animation's)",
         [&] { lids.setEnabled(!lids.enabled()); }, false},
        {"the outfit is hidden", [&] { outfit.setEnabled(!outfit.enabled()); }, true},
        {"the outfit changes", [&] { outfit.sprite = other; }, true},
        {"a layer goes",
         [&] {
             engine_->destroy(&object("Stage/Player/Hands"));
             frame();
         },
         true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const core::Look before = core::captureLook(subjects, only);
        EXPECT_TRUE(core::lookIs(before, subjects, only));
        c.make();
        EXPECT_EQ(core::lookIs(before, subjects, only), !c.changesTheLook);
        EXPECT_EQ(core::captureLook(subjects, only) == before, !c.changesTheLook);
        EXPECT_TRUE(core::lookIs(core::captureLook(subjects, only), subjects, only));
    }
}

// A try-on in a lock popup is no step until it is paid for; undo refunds and re-locks nothing.
TEST_F(LookHistoryTest, ATryOnIsAStepOnlyOnceBoughtAndUndoKeepsThePurchase) {
    Database::setCoins(500);
    tap(6, 0);
    const core::Look owned = look();
    openCategory(6);
    tapItem(2);  // 150 coins
    frame();
    ASSERT_TRUE(object("Canvas/Purchase").ownActive());
    press("Canvas/Undo");  // waits for the popup
    EXPECT_EQ(nameOf(slot("Player", 6).sprite), "dupatta_03");
    script_->CloseBtn();
    frame();
    EXPECT_EQ(look(), owned);
    press("Canvas/Undo");
    EXPECT_FALSE(slot("Player", 6).enabled()) << "the step undone is the free dupatta's";

    tap(6, 0);
    openCategory(6);
    tapItem(2);
    press("Canvas/Purchase/Buy");
    ASSERT_EQ(Database::Coins(), 350);
    press("Canvas/Undo");
    EXPECT_EQ(look(), owned);
    EXPECT_EQ(Database::Coins(), 350);
    EXPECT_EQ(Database::Unlock(6, 2, false, 0), 1);
}

// Whatever the seed, the die dresses a complete look of items the player may wear, opens no
// popup and counts one tap.
TEST_F(LookHistoryTest, TheDieAlwaysGivesACompleteLookOfWearableItems) {
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Some coin items are owned: the die may pick those too.
        fresh(seed, [seed] {
            if (seed % 2 == 0) Database::Unlock(static_cast<int>(seed % 4), 2, true, 1);
        });
        auto* die = engine_->findComponent<RandomLook>();
        AdCountdownManager* countdown = AdCountdownManager::instance.get();
        ASSERT_TRUE(die && countdown);
        const int taps = countdown->amount;
        openCategory(9);
        die->Roll();
        frame();
        EXPECT_EQ(countdown->amount, taps + 1);
        EXPECT_EQ(script_->Itemsid, 9) << "the open panel stays";
        EXPECT_FALSE(object("Canvas/Purchase").ownActive());
        EXPECT_FALSE(object("Canvas/Video").ownActive());
        int outfits = 0;
        for (int c = 0; c < kCategories; ++c) {
            platform::SpriteRenderer& worn = slot("Player", c);
            if (c >= 1 && c <= 3 && worn.enabled()) ++outfits;
            if (!worn.enabled()) continue;
            const std::string name = nameOf(worn.sprite);
            bool known = false, wearable = false;  // category 2 repeats a name
            for (int j = 0; j < kItems; ++j) {
                if (name != stemOf(c, j)) continue;
                known = true;
                wearable = wearable || j == 0 || Database::Unlock(c, j, false, 0) == 1;
            }
            ASSERT_TRUE(known) << name;
            EXPECT_TRUE(wearable) << "category " << c << " wears locked " << name;
        }
        EXPECT_EQ(outfits, 1);
        EXPECT_TRUE(slot("Player", 5).enabled());
    }
}

}  // namespace
}  // namespace dressup_testing
