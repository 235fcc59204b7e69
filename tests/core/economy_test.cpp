// The coin rules shared by every screen that sells items.
#include "core/economy.h"

#include <limits>

#include "core/database.h"
#include "core_fixture.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/engine.h"
#include "platform/sprites/item_fly.h"
#include "platform/ui/widgets.h"

namespace {

// A coin bar, the two lock popups, a store, a preview button, a slot's lock badge and price
// label, two pack rows (button, caption, number) and the item-fly effect aimed at the bar.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "CoinBar", "children": [{"name": "Amount", "components": [{"type": "Text"}]}]},
    {"name": "Purchase"}, {"name": "Video"}, {"name": "Store", "active": false},
    {"name": "Preview", "active": false}, {"name": "Badge"},
    {"name": "Price", "components": [{"type": "Text"}]},
    {"name": "Pack250", "children": [
      {"name": "Buy"}, {"name": "Caption", "components": [{"type": "Text", "text": "Pouch"}]},
      {"name": "Number", "components": [{"type": "Text", "text": "250"}]}]},
    {"name": "PackBad", "children": [
      {"name": "Buy"}, {"name": "Caption"},
      {"name": "Number", "components": [{"type": "Text", "text": "lots"}]}]},
    {"name": "Fly", "components": [{"type": "ItemFlyEffect",
      "targets": [{"item": "Coins", "widget": "Canvas/CoinBar"}]}]}]}]})";

class EconomyTest : public core_testing::CoreTest {
  protected:
    // The base set-up runs first so that the preference store and a cleared log are in place
    // before the scene is built. If the build fails, the assertion ends SetUp and gtest skips the
    // test body, so no test runs with an unfilled shop.
    void SetUp() override {
        CoreTest::SetUp();
        auto roots = engine.sceneLoader().buildFromText(kScene, "economy.json");
        ASSERT_TRUE(roots);
        for (auto& r : *roots) engine.adoptRoot(std::move(r));
        steps(engine);
        // Filled by position, so the order has to match the field order of ShopWidgets. The
        // pointers lead into the engine's scene and are good only while those objects live.
        shop = {&at("Purchase"), &at("Video"), &at("Store"), &at("Preview"), &at("CoinBar")};
    }
    // The name is a path below Canvas and has to exist, since the result is a reference. Inactive
    // objects such as Store are found too.
    platform::SceneObject& at(const std::string& name) {
        platform::SceneObject* o = engine.findPath("Canvas/" + name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Dereferences what labelText returns, so the bar's first child must carry a label.
    std::string bar() { return *core::labelText(at("CoinBar").child(0)); }
    void setPrice(const std::string& text) {
        at("Price").getComponent<platform::TextLabel>()->text = text;
    }
    // Counts the errors logged since the last clear. CoreTest::SetUp clears the log, and the
    // buying test clears it again for each row.
    static int errors() {
        int n = 0;
        for (const auto& line : platform::log::lines()) {
            if (line.level == platform::LogLevel::Error) ++n;
        }
        return n;
    }

    platform::Engine engine{{SHAADI_ASSETS, 7}};
    core::ShopWidgets shop;
};

TEST(EconomyParse, ANumberOfCoinsIsDecimalDigitsAndNothingElse) {
    const struct {
        const char* text;
        // An empty optional keeps unreadable text apart from a real zero: "0" gives 0 while ""
        // gives no value. Spaces around the digits are accepted but not between them, and
        // 2147483648, one past the largest int, is refused rather than wrapped.
        std::optional<int> coins;
    } cases[] = {
        {"150", 150},       {" 250 ", 250},      {"0", 0},      {"007", 7},
        {"", {}},           {"   ", {}},         {"abc", {}},   {"12a", {}},
        {"-5", {}},         {"+5", {}},          {"1 000", {}}, {"2147483647", 2147483647},
        {"2147483648", {}}, {"99999999999", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::parseCoins(c.text), c.coins) << '"' << c.text << '"';
}

TEST_F(EconomyTest, BuyingTakesThePriceOnlyWhenTheBalanceCoversIt) {
    // A balance equal to the price is enough: 150 at "150" leaves 0, while 149 buys nothing and
    // opens the store. "1O0" contains a letter O, so it cannot be read as a price and the 900
    // coins stay.
    const struct {
        int balance;
        std::string price;
        core::Purchase result;
        int balanceAfter;
        bool unlocked;
    } cases[] = {
        {150, "150", core::Purchase::Bought, 0, true},
        {500, "150", core::Purchase::Bought, 350, true},
        {149, "150", core::Purchase::TooFewCoins, 149, false},
        {0, "0", core::Purchase::Bought, 0, true},
        {900, "1O0", core::Purchase::UnreadablePrice, 900, false},
        {900, "", core::Purchase::UnreadablePrice, 900, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price + " with " + std::to_string(c.balance));
        Database::setCoins(c.balance);
        // Relocks the item, because the store lasts for the whole test and an earlier row may have
        // bought it.
        Database::Unlock(6, 4, true, 0);
        // The widgets start opposite to the state a purchase should leave them in, so a call that
        // changed nothing would fail the checks.
        at("Purchase").setActive(true);
        at("Store").setActive(false);
        at("Preview").setActive(false);
        at("Badge").setActive(true);
        setPrice(c.price);
        platform::log::clear();

        EXPECT_EQ(core::buyItem(shop, 6, 4, &at("Price"), &at("Badge")), c.result);
        EXPECT_EQ(Database::Coins(), c.balanceAfter);
        EXPECT_EQ(Database::Unlock(6, 4, false, 0) == 1, c.unlocked);
        EXPECT_FALSE(at("Purchase").ownActive());
        EXPECT_EQ(at("Store").ownActive(), c.result == core::Purchase::TooFewCoins);
        // An unreadable price also shows the preview button, although nothing is paid and the lock
        // badge stays. Only a short balance leaves the preview hidden.
        EXPECT_EQ(at("Preview").ownActive(), c.result != core::Purchase::TooFewCoins);
        EXPECT_EQ(at("Badge").ownActive(), !c.unlocked);
        if (c.result == core::Purchase::Bought) EXPECT_EQ(bar(), std::to_string(c.balanceAfter));
        // Having too few coins is a normal outcome and logs no error; only the unreadable price
        // does.
        EXPECT_EQ(errors(), c.result == core::Purchase::UnreadablePrice ? 1 : 0);
    }
    // The error names what the scene data got wrong.
    const auto lines = platform::log::lines();
    // The log was last cleared for the final row, the one with the empty price, so its error is
    // the line examined here.
    ASSERT_FALSE(lines.empty());
    const std::string error = lines.back().text;
    EXPECT_NE(error.find("item 4 in category 6"), std::string::npos) << error;
}

TEST_F(EconomyTest, ABoughtOrAdUnlockedItemSharesItsRecordWithTheOtherPairOfTheSameKey) {
    Database::setCoins(100);
    setPrice("100");
    // Category 12 with item 3 and category 1 with item 23 both give "Dressup123". In the same way
    // (2, 11) and (21, 1) below share "Dressup211".
    ASSERT_EQ(core::buyItem(shop, 12, 3, &at("Price"), &at("Badge")), core::Purchase::Bought);
    EXPECT_EQ(Database::Unlock(1, 23, false, 0), 1);

    at("Video").setActive(true);
    // The purchase above turned the preview on, so it has to be switched off before the ad unlock
    // can be shown to leave it alone.
    at("Preview").setActive(false);
    core::unlockByAd(shop, 2, 11, &at("Badge"));
    EXPECT_EQ(Database::Unlock(21, 1, false, 0), 1);
    EXPECT_FALSE(at("Video").ownActive());
    EXPECT_FALSE(at("Badge").ownActive());
    EXPECT_FALSE(at("Preview").ownActive()) << "an ad unlock leaves the preview button alone";
}

TEST_F(EconomyTest, TheCoinAdCreditsOneHundredClosesTheStoreAndFliesCoinsToTheBar) {
    Database::setCoins(40);
    at("Store").setActive(true);
    core::creditCoinAd(shop, platform::Vec3{0, 0, 0});
    EXPECT_EQ(Database::Coins(), 140);
    EXPECT_EQ(bar(), "140");
    EXPECT_FALSE(at("Store").ownActive());
    // No step runs after the credit, so the coins must already be in flight when creditCoinAd
    // returns.
    EXPECT_GT(platform::ItemFlyEffect::instance->flyingCount(), 0);
}

TEST_F(EconomyTest, APackCreditsTheNumberOnItsRowsThirdChildAndAnUnreadableOneNothing) {
    Database::setCoins(10);
    // The argument is the row's button, child 0; the number is found through its parent, on the
    // row's child at index 2.
    EXPECT_EQ(core::coinPackCoins(at("Pack250").child(0)), 250);
    EXPECT_EQ(core::creditCoinPack(at("Pack250").child(0), &at("CoinBar")), 250);
    EXPECT_EQ(Database::Coins(), 260);
    EXPECT_EQ(bar(), "260");
    EXPECT_EQ(errors(), 0);

    // Text that is not a number and a null button both return 0, leave the balance at 260 and log
    // one error each, hence the two errors.
    EXPECT_EQ(core::creditCoinPack(at("PackBad").child(0), &at("CoinBar")), 0);
    EXPECT_EQ(core::creditCoinPack(nullptr, &at("CoinBar")), 0);
    EXPECT_EQ(Database::Coins(), 260);
    EXPECT_EQ(errors(), 2);
}

TEST_F(EconomyTest, ABalanceAtTheTopIsHeldThereRatherThanWrapping) {
    // Adding 100 to a balance 50 below the largest int would overflow by 50; the result must stop
    // at that largest value.
    Database::setCoins(std::numeric_limits<int>::max() - 50);
    EXPECT_EQ(core::creditCoins(100, &at("CoinBar")), std::numeric_limits<int>::max());
    EXPECT_EQ(bar(), std::to_string(std::numeric_limits<int>::max()));
}

TEST_F(EconomyTest, ARewardCallbackCreditsOnceHoweverOftenTheRewardComes) {
    int earned = 0;
    // The wrapper remembers that it has fired, so three calls raise the counter by one.
    core::RewardCallback once = core::onFirstReward([&] { ++earned; });
    for (int i = 0; i < 3; ++i) once({"coins", 100});
    EXPECT_EQ(earned, 1);

    Database::setCoins(5);
    core::RewardCallback pack = core::coinPackAdReward(at("Pack250").child(0), &at("CoinBar"));
    EXPECT_EQ(Database::Coins(), 5) << "nothing is credited before the reward";
    // The pack's number is the one shown at the press, even if the row changes meanwhile.
    at("Pack250").child(2)->getComponent<platform::TextLabel>()->text = "9999";
    // The amount carried by the reward is ignored: 5 coins plus the pack's 250 make 255, and the
    // second call adds nothing.
    pack({"coins", 1});
    pack({"coins", 1});
    EXPECT_EQ(Database::Coins(), 255);
    EXPECT_EQ(bar(), "255");

    // A late reward after the bar is gone still credits.
    platform::SceneObject* late = engine.createObject("LateBar");
    engine.createObject("Amount", late)->addComponent<platform::TextLabel>();
    // The row's label now reads "9999", so this callback holds that number and 255 becomes 10254.
    // The bar is destroyed and the engine stepped before the reward arrives, so the credit cannot
    // depend on the bar.
    core::RewardCallback afterClose = core::coinPackAdReward(at("Pack250").child(0), late);
    engine.destroy(late);
    steps(engine);
    afterClose({"coins", 1});
    EXPECT_EQ(Database::Coins(), 10254);

    core::RewardCallback bad = core::coinPackAdReward(at("PackBad").child(0), &at("CoinBar"));
    EXPECT_EQ(errors(), 1) << "the unreadable pack is reported at the press";
    // The callback for an unreadable pack can still be called and credits nothing.
    bad({"coins", 1});
    EXPECT_EQ(Database::Coins(), 10254);
}

}  // namespace
