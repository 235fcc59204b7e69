/*
 * Refreshes a coin bar by hand and checks which label receives the stored balance, then passes it
 * bars that are missing, empty, unlabelled or already destroyed.
 */
#include "core/coin_bar.h"

#include "core/database.h"
#include "core_fixture.h"
#include "platform/scene/engine.h"
#include "platform/ui/widgets.h"

class CoinBarTest : public core_testing::CoreTest {};

TEST_F(CoinBarTest, ShowsTheBalanceInChildZerosLabelAndSkipsAnIncompleteBar) {
    platform::Engine engine(fixtureConfig());
    platform::SceneObject* bar = engine.createObject("CoinBar");
    auto* label = engine.createObject("Amount", bar)->addComponent<platform::TextLabel>();
    engine.createObject("Icon", bar)->addComponent<platform::TextLabel>()->text = "icon";

    // The balance is shown as plain decimal text without clamping, so -40 reads "-40".
    for (int coins : {0, 1250, -40}) {
        Database::setCoins(coins);
        core::refreshCoinBar(bar);
        EXPECT_EQ(label->text, std::to_string(coins));
    }
    EXPECT_EQ(bar->child(1)->getComponent<platform::TextLabel>()->text, "icon");

    core::refreshCoinBar(static_cast<platform::SceneObject*>(nullptr));
    core::refreshCoinBar(engine.createObject("Empty"));
    platform::SceneObject* unlabelled = engine.createObject("Unlabelled");
    engine.createObject("Plain", unlabelled);
    core::refreshCoinBar(unlabelled);

    // The handle outlives its object: after the destroy and one step the refresh must do nothing,
    // and the first bar keeps "-40" from the loop.
    platform::Handle<platform::SceneObject> gone(engine.createObject("Gone"));
    engine.destroy(gone.get());
    steps(engine);
    core::refreshCoinBar(gone);
    EXPECT_EQ(label->text, "-40");
}
