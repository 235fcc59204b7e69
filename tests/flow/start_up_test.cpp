// The start-up component Loading: ad consent preference, ad set-up, the menu after 7 s.
#include <memory>
#include <string>

#include "flow/loading.h"
#include "flow_fixture.h"
#include "platform/services/adnet/mobile_ads.h"
#include "shipped_scene.h"

namespace {

// The kept ad manager of our scene 0 and the start-up component.
void adoptStartUp(platform::Engine& engine) {
    // Adopted before the start-up component, so the ad manager is already in place when Loading
    // begins.
    engine.adoptRoot(testing_support::takeFromShippedScene(engine, 0, "AdsManager"));
    auto startUp = std::make_unique<platform::SceneObject>(engine, "StartUp");
    startUp->addComponent<Loading>();
    engine.adoptRoot(std::move(startUp));
}

// Looks only at requests from index `from` on. Having none there is a failure, since otherwise a
// start-up that sent no request at all would pass.
bool everyRequestCarriesNpa(const std::string& value, size_t from = 0) {
    const auto requests = platform::adnet::recordedRequests();
    if (requests.size() <= from) return false;
    for (size_t i = from; i < requests.size(); ++i) {
        auto it = requests[i].extras.find("npa");
        if (it == requests[i].extras.end() || it->second != value) return false;
    }
    return true;
}

}  // namespace

class StartUpTest : public flow_testing::FlowTest {};

TEST_F(StartUpTest, StoresNpaOneBeforeTheAdSetUpAndOpensTheMenuSevenSecondsLater) {
    // The opposite value goes in first, so the "1" read below can only have been written by the
    // start-up.
    store().setString("NPA", "0");
    adoptStartUp(engine());
    engine().step(kFrame);
    EXPECT_EQ(store().getString("NPA"), "1");
    run(0.5);
    EXPECT_TRUE(everyRequestCarriesNpa("1"));

    run(6.3);  // 6.8 s after the start
    // The objects were adopted without loading a scene, so -1 means the menu has not opened yet.
    EXPECT_EQ(engine().activeSceneIndex(), -1);
    ASSERT_TRUE(runUntilScene(1, 0.3));
    EXPECT_LT(engine().time(), 7.1);
}

TEST_F(StartUpTest, AnswersStoreTheirValueAndSetUpAgainWithIt) {
    for (auto [op, value] : {std::pair{"UserReject", "0"}, std::pair{"UserAccept", "1"}}) {
        SCOPED_TRACE(op);
        restartEngine();
        platform::adnet::resetForTesting();
        platform::adnet::setSettings(platform::adnet::instantSettings());
        adoptStartUp(engine());
        run(1);
        // Requests made by the start-up itself carry "1" and are left out by this count; only
        // those sent after the answer are judged.
        const size_t before = platform::adnet::recordedRequests().size();
        auto* loading = engine().findPath("StartUp")->getComponent<Loading>();
        if (std::string(op) == "UserReject")
            loading->UserReject();
        else
            loading->UserAccept();
        EXPECT_EQ(store().getString("NPA"), value);
        run(0.5);
        EXPECT_TRUE(everyRequestCarriesNpa(value, before));
        // The first Inialize's call still opens the menu 7 s after the start.
        ASSERT_TRUE(runUntilScene(1, 6));
        // The answer comes at 1 s, so a wait begun anew by it would end near 8 s and miss this
        // bound.
        EXPECT_LT(engine().time(), 7.1);
    }
}
