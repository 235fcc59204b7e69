/*
 * Checks saved game state against the memory preference store that the fixture installs: integer
 * properties, a text consent answer, and unlock records whose key is built from two numbers.
 * Values are written through one side and read through the other, which pins both the key and the
 * stored form. The tests at the end load fixture scenes to show what outlives a scene change,
 * namely the fields of one shared object and the kept root objects.
 */
#include "core/database.h"

#include <functional>

#include "core/game_manager.h"
#include "core_fixture.h"
#include "platform/scene/engine.h"

class DatabaseTest : public core_testing::CoreTest {};

// Ties a pair of accessors to the literal key they must use, so one loop can check them all.
struct Property {
    const char* key;
    std::function<int()> get;
    std::function<void(int)> set;
};

// The keys do not follow the accessor names: ObjecId is stored under "DressKey" and ItemId under
// "ThemeId". Changing a key here or in the accessors would make values saved earlier read as 0.
static const Property kProperties[] = {
    {"GameCoins", Database::Coins, Database::setCoins},
    {"Sound", Database::Sounds, Database::setSounds},
    {"Music", Database::Music, Database::setMusic},
    {"vibration", Database::Vibration, Database::setVibration},
    {"DressKey", Database::ObjecId, Database::setObjecId},
    {"ThemeId", Database::ItemId, Database::setItemId},
    {"accept", Database::Accepted, Database::setAccepted},
};

TEST_F(DatabaseTest, FreshInstallReadsNoCoinsSwitchesOnAndNothingUnlocked) {
    for (const Property& p : kProperties) EXPECT_EQ(p.get(), 0) << p.key;
    for (int category = 0; category < 12; ++category) {
        for (int item = 0; item < 12; ++item)
            EXPECT_EQ(Database::Unlock(category, item, false, 0), 0);
    }
    EXPECT_FALSE(store().hasKey("Dressup00")) << "reads create no keys";
}

TEST_F(DatabaseTest, EachPropertyReadsAndWritesItsOwnKeyUnchanged) {
    for (const Property& p : kProperties) {
        p.set(-250);  // no bounds: a negative balance is stored like any other value
        EXPECT_EQ(store().getInt(p.key), -250) << p.key;
        store().setInt(p.key, 2);
        EXPECT_EQ(p.get(), 2) << p.key;
        // Back to 0, which the lower-case "sound" check after the loop depends on: "Sound" must
        // hold 0 for that check to tell the two keys apart.
        p.set(0);
    }
    store().setInt("sound", 1);  // keys are case-sensitive: the settings panel's own key
    EXPECT_EQ(Database::Sounds(), 0);
}

TEST_F(DatabaseTest, TheAdConsentAnswerIsAStringThatReadsAsPersonalisedWhenAbsent) {
    EXPECT_EQ(Database::Npa(), "0");
    Database::setNpa("1");
    EXPECT_EQ(store().getString("NPA", ""), "1");
    EXPECT_EQ(store().getInt("NPA"), 0) << "stored as text, as the ad manager reads it";
}

TEST_F(DatabaseTest, UnlockRecordsAreKeyedByCategoryThenItemWithNoSeparator) {
    EXPECT_EQ(Database::Unlock(3, 12, true, 1), 1);
    EXPECT_EQ(store().getInt("Dressup312"), 1);

    // (1, 23) and (12, 3) share "Dressup123": unlocking one unlocks the other.
    EXPECT_EQ(Database::Unlock(1, 23, true, 1), 1);
    EXPECT_EQ(Database::Unlock(12, 3, false, 0), 1);
}

TEST_F(DatabaseTest, UnlockWritesOnlyWhenAskedAndCanRelock) {
    EXPECT_EQ(Database::Unlock(4, 5, false, 7), 0);
    EXPECT_FALSE(store().hasKey("Dressup45")) << "a read ignores the value";
    store().setInt("Dressup45", 2);
    EXPECT_EQ(Database::Unlock(4, 5, false, 1), 2) << "any stored value is passed through";

    EXPECT_EQ(Database::Unlock(4, 5, true, 1), 1);
    // A write returns the value just stored, so relocking gives 0 although the record held 1.
    EXPECT_EQ(Database::Unlock(4, 5, true, 0), 0);
    EXPECT_EQ(Database::Unlock(4, 5, false, 0), 0) << "the item reads as locked again";
}

class CrossSceneTest : public core_testing::CoreTest {};

TEST_F(CrossSceneTest, GameManagerIsOneObjectWhoseThemeSurvivesSceneLoads) {
    GameManager& first = GameManager::Instance();
    EXPECT_EQ(&first, &GameManager::Instance());
    EXPECT_FALSE(first.themeName.has_value()) << "unset until a screen writes it";
    EXPECT_EQ(first.playerid, 0);

    platform::Engine engine(fixtureConfig());
    ASSERT_TRUE(engine.loadSceneNow(1));
    GameManager::Instance().themeName = "Bridal";
    GameManager::Instance().playerid = 3;
    // This load is only requested, unlike loadSceneNow above, so the engine is stepped before the
    // active index is checked.
    engine.loadScene(2);
    steps(engine, 2);
    ASSERT_EQ(engine.activeSceneIndex(), 2);
    EXPECT_EQ(GameManager::Instance().themeName, "Bridal");
    EXPECT_EQ(GameManager::Instance().playerid, 3);
}

TEST_F(CrossSceneTest, DontDestroyKeepsEveryCopyOfItsObjectWithItsChildren) {
    platform::Engine engine(fixtureConfig());
    ASSERT_TRUE(engine.loadSceneNow(0));
    // Loading scene 0 a second time makes another Keeper while the first is still kept, which is
    // why two are counted after the move to scene 1.
    engine.loadScene(0);
    steps(engine, 2);
    engine.loadScene(1);
    steps(engine, 2);
    ASSERT_EQ(engine.activeSceneIndex(), 1);

    int keepers = 0;
    for (const auto& root : engine.keptRoots()) {
        if (root->name() != "Keeper") continue;
        ++keepers;
        EXPECT_TRUE(root->hierarchyActive());
        ASSERT_NE(root->child(0), nullptr);
        EXPECT_EQ(root->child(0)->name(), "Inner");
    }
    EXPECT_EQ(keepers, 2) << "it does not look for an earlier copy";
    EXPECT_EQ(engine.findPath("Plain") != nullptr, true);
}
