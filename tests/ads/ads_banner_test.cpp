// Banner, adaptive banner and medium-rectangle views: one shared banner slot and position,
// re-shows at the same position, new views at another, hides that keep the view.
#include "ads_fixture.h"

using namespace ads_testing;
using platform::LogLevel;
using Access = AdsManagerTestAccess;

// Gives each test a fresh manager and an empty log. InitializeSDK is not called here; the test
// that needs it does so itself.
class BannerTest : public AdsTest {
  protected:
    AdsManager* manager = nullptr;
    void SetUp() override {
        AdsTest::SetUp();
        manager = addManager();
        // Cleared last, so that whole-log comparisons hold only lines written by the test body.
        platform::log::clear();
    }
    // Counts the requests of all three kinds of view, since the medium rectangle is requested
    // under the Banner format too.
    int bannerRequests() { return requestCount(net::AdFormat::Banner); }
};

TEST_F(BannerTest, ShowAtAnotherPositionHidesDestroysAndLoadsANewView) {
    manager->ShowTopBanner();
    // The load finishes during these frames; the view's flag and its log lines are checked only
    // afterwards.
    frames();
    const auto top = Access::bannerView(*manager);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->position(), net::AdPosition::Top);
    EXPECT_EQ(top->size(), net::AdSize::banner());
    EXPECT_TRUE(manager->IsBannerAdLoaded);

    manager->ShowBottomBanner();
    // Checked before any frame runs: the old view must be hidden and the flag dropped within the
    // call itself, while the new view is still loading.
    EXPECT_FALSE(top->isVisible());
    EXPECT_FALSE(manager->IsBannerAdLoaded);
    frames();
    const auto bottom = Access::bannerView(*manager);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->position(), net::AdPosition::Bottom);
    EXPECT_TRUE(bottom->isVisible());
    EXPECT_TRUE(manager->IsBannerAdLoaded);
    // The fragment "anner" matches both "Banner" and "banner", so the list covers creation,
    // loading, events and destruction in order. The first view is already destroyed here, and
    // value_or avoids dereferencing an empty optional should it no longer hold a response.
    EXPECT_EQ(
        logLinesWith({"anner"}),
        (std::vector<std::string>{
            "Creating banner view", "Loading banner ad.",
            "Banner view loaded an ad with response : " +
                top->getResponseInfo().value_or(net::ResponseInfo{}).toString(),
            "Banner view recorded an impression.", "Banner view paid 300 INR.",
            "Destroying banner ad.", "Creating banner view", "Loading banner ad.",
            "Banner view loaded an ad with response : " + bottom->getResponseInfo()->toString(),
            "Banner view recorded an impression.", "Banner view paid 300 INR."}));
}

// The position alone decides between re-showing and reloading; the kind of banner asked for does
// not count.
TEST_F(BannerTest, SamePositionReShowsWhateverTheViewHolds) {
    manager->ShowTopBanner();
    frames();
    manager->HideBanner();
    const auto view = Access::bannerView(*manager);
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(manager->IsBannerAdLoaded) << "hiding keeps the view and its flag";
    // The adaptive banner at the banner's own position shows the fixed banner again.
    manager->ShowTopAdaptiveBanner();
    frames();
    // The same view object and a single request together prove that no adaptive banner was made.
    EXPECT_EQ(Access::bannerView(*manager), view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(bannerRequests(), 1);
    EXPECT_EQ(logCount("Destroying banner ad."), 0);
}

TEST_F(BannerTest, AdaptiveBannerIsFullWidthAndLogsWithItsOwnTexts) {
    // Set before InitializeSDK, so the preference is in place throughout. The adaptive request is
    // expected to carry no extras in spite of it.
    platform::preferences().setString("NPA", "1");
    manager->InitializeSDK();
    manager->ShowBottomAdaptiveBanner();
    frames();
    const auto view = Access::bannerView(*manager);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), net::AdSize::anchoredAdaptive(net::AdSize::FullWidth));
    EXPECT_TRUE(manager->IsBannerAdLoaded);
    EXPECT_TRUE(net::recordedRequests().back().extras.empty());
    // Unlike the fixed banner, the adaptive one writes no creating or loading line, and its paid
    // line is the fixed banner's text. An exact list comparison catches a line too many as well as
    // one missing.
    EXPECT_EQ(logLinesWith({"anner"}),
              (std::vector<std::string>{"Adaptive Banner view loaded an ad with response : " +
                                            view->getResponseInfo()->toString(),
                                        "Adaptive Banner view recorded an impression.",
                                        "Banner view paid 300 INR."}));
}

TEST_F(BannerTest, MediumRectangleHidesTheBannerOnceAndHasItsOwnSlot) {
    manager->ShowTopBanner();
    frames();
    const auto banner = Access::bannerView(*manager);
    manager->ShowMrec();
    frames();
    const auto mrec = Access::mrecView(*manager);
    ASSERT_NE(mrec, nullptr);
    EXPECT_EQ(mrec->position(), net::AdPosition::Center);
    EXPECT_EQ(mrec->size(), net::AdSize::mediumRectangle());
    // Creating the rectangle hides the banner but leaves its view and flag alone, which is why the
    // banner can come back below without a new request.
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(manager->IsMrecAdLoaded);
    EXPECT_TRUE(manager->IsBannerAdLoaded) << "the banner is hidden, not destroyed";

    // Brings the banner back and hides the rectangle, so that the next ShowMrec finds a view it
    // already holds and takes the re-show path.
    manager->ShowTopBanner();
    manager->HideMrec();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_FALSE(mrec->isVisible());
    manager->ShowMrec();
    EXPECT_TRUE(mrec->isVisible());
    EXPECT_TRUE(banner->isVisible()) << "a re-show does not touch the banner";
    // One request for the banner and one for the rectangle; the re-shows of both added none.
    EXPECT_EQ(bannerRequests(), 2);
    EXPECT_EQ(logLinesWith({"Mrec"}),
              (std::vector<std::string>{
                  "Creating Mrec view", "Loading Mrec ad.",
                  "Mrec view loaded an ad with response : " + mrec->getResponseInfo()->toString(),
                  "Mrec view recorded an impression.", "Mrec view paid 300 INR."}));

    platform::log::clear();
    // The rectangle's destruction is logged with the banner's text, so the check looks for
    // "Destroying" instead of "Mrec".
    Access::DestroyMrec(*manager);
    EXPECT_EQ(logLinesWith({"Destroying"}), std::vector<std::string>{"Destroying banner ad."});
    EXPECT_FALSE(manager->IsMrecAdLoaded);
    EXPECT_EQ(Access::mrecView(*manager), nullptr);
    manager->HideMrec();  // no view: nothing happens
}

TEST_F(BannerTest, FailedLoadKeepsTheEmptyViewAndOnlyAnotherPositionReloads) {
    net::AdSettings settings = net::instantSettings();
    // A fill rate of 0 makes the load end in the no-fill error compared below.
    settings.format(net::AdFormat::Banner).fillRate = 0;
    net::setSettings(settings);
    manager->ShowTopBanner();
    frames();
    const net::LoadAdError noFill{net::kErrorNoFill, "sim.ads", "No fill."};
    EXPECT_EQ(levelOf("Banner view failed to load an ad with error : " + noFill.toString()),
              LogLevel::Error);
    EXPECT_FALSE(manager->IsBannerAdLoaded);
    // The failed view keeps its slot and its position. ShowTopBanner therefore only re-shows it
    // and the count stays at 1, while ShowBottomBanner replaces it and brings the count to 2.
    EXPECT_NE(Access::bannerView(*manager), nullptr);
    manager->ShowTopBanner();
    frames();
    EXPECT_EQ(bannerRequests(), 1);
    manager->ShowBottomBanner();
    frames();
    EXPECT_EQ(bannerRequests(), 2);
}

TEST_F(BannerTest, ViewsSurviveASceneLoad) {
    manager->ShowTopAdaptiveBanner();
    frames();
    ASSERT_TRUE(engine().loadSceneNow(1));
    frames();
    // After the load the manager is reached through instance and not through the fixture's
    // pointer, so the checks apply to whichever manager is current.
    ASSERT_TRUE(AdsManager::instance);
    EXPECT_TRUE(Access::bannerView(*AdsManager::instance)->isVisible());
    EXPECT_TRUE(AdsManager::instance->IsBannerAdLoaded);
}

// Every text of the view table, at its level, for each of the three views: a view that loads
// and is clicked; then a new view at another position whose load finds no fill.
TEST_F(BannerTest, EveryViewEventWritesItsViewsTextAtItsLevel) {
    using Lines = std::vector<std::pair<LogLevel, std::string>>;
    constexpr LogLevel I = LogLevel::Info;
    constexpr LogLevel E = LogLevel::Error;
    // One row of the table: how to show the view, how to force a second one, where to click, and
    // the texts expected. The three message prefixes that end in a colon are completed at run time
    // with the response or the error.
    struct Case {
        const char* name;
        std::function<void(AdsManager&)> show;
        std::function<void(AdsManager&)> showElsewhere;  // a new view at another position
        float clickX, clickY;                            // inside the first view
        bool mrec;
        std::vector<const char*> createAndLoad;  // the create and load lines, if any
        const char* loaded;
        const char* loadFailed;
        const char* paid;
        const char* impression;
        const char* click;
        const char* opened;
        const char* closed;
    };
    // The adaptive row has an empty createAndLoad because that view writes no such lines. The top
    // banners are hit at y 1850 and the centred rectangle at y 960, so y grows upwards here.
    const Case cases[] = {
        {"fixed",
         [](AdsManager& m) { m.ShowTopBanner(); },
         [](AdsManager& m) { m.ShowBottomBanner(); },
         540,
         1850,
         false,
         {"Creating banner view", "Loading banner ad."},
         "Banner view loaded an ad with response : ",
         "Banner view failed to load an ad with error : ",
         "Banner view paid 300 INR.",
         "Banner view recorded an impression.",
         "Banner view was clicked.",
         "Banner view full screen content opened.",
         "Banner view full screen content closed."},
        {"adaptive",
         [](AdsManager& m) { m.ShowTopAdaptiveBanner(); },
         [](AdsManager& m) { m.ShowBottomAdaptiveBanner(); },
         540,
         1850,
         false,
         {},
         "Adaptive Banner view loaded an ad with response : ",
         "Adaptive Banner view failed to load an ad with error : ",
         "Banner view paid 300 INR.",
         "Adaptive Banner view recorded an impression.",
         "Adaptive Banner view was clicked.",
         "Adaptive Banner view full screen content opened.",
         "Adaptive Banner view full screen content closed."},
        {"mrec",
         [](AdsManager& m) { m.ShowMrec(); },
         [](AdsManager& m) {
             // The rectangle has a single position, and ShowMrec on a view it holds would only
             // re-show it; emptying the slot first forces a new load.
             Access::DestroyMrec(m);
             m.ShowMrec();
         },
         540,
         960,
         true,
         {"Creating Mrec view", "Loading Mrec ad."},
         "Mrec view loaded an ad with response : ",
         "Mrec view failed to load an ad with error : ",
         "Mrec view paid 300 INR.",
         "Mrec view recorded an impression.",
         "Mrec view was clicked.",
         "Mrec view full screen content opened.",
         "Mrec view full screen content closed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once, so each round first tears that down and
        // then starts afresh. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        net::AdSettings settings = net::instantSettings();
        // Fixes the value and currency that the paid lines spell out.
        settings.format(net::AdFormat::Banner).paidValue = 300;
        settings.format(net::AdFormat::Banner).currencyCode = "INR";
        net::setSettings(settings);
        // Reads the slot on every call, because showElsewhere puts a different view into it.
        auto view = [&] {
            return c.mrec ? Access::mrecView(*manager) : Access::bannerView(*manager);
        };
        auto flag = [&]() -> bool {
            return c.mrec ? manager->IsMrecAdLoaded : manager->IsBannerAdLoaded;
        };

        c.show(*manager);
        frames();
        // Asserted, since a click that misses the view would leave the click, opened and closed
        // lines out of the log.
        ASSERT_TRUE(net::handleClick(c.clickX, c.clickY));
        frames();
        EXPECT_TRUE(flag());
        Lines expected;
        for (const char* line : c.createAndLoad) expected.emplace_back(I, line);
        expected.emplace_back(I, c.loaded + view()->getResponseInfo()->toString());
        for (const char* line : {c.impression, c.paid, c.click, c.opened, c.closed}) {
            expected.emplace_back(I, line);
        }
        // Compares the whole log with its levels and not a filtered part, so an unrelated line
        // would fail the test too.
        EXPECT_EQ(levelledLines(), expected);

        // Only the fill rate changes. The first view has already loaded, so this affects the
        // second one alone.
        settings.format(net::AdFormat::Banner).fillRate = 0;
        net::setSettings(settings);
        platform::log::clear();
        c.showElsewhere(*manager);
        // False at once because the old view is gone, and still false after the frames because the
        // new load failed.
        EXPECT_FALSE(flag());
        frames();
        EXPECT_FALSE(flag());
        ASSERT_NE(view(), nullptr) << "the failed view stays in its slot";
        const net::LoadAdError none{net::kErrorNoFill, "sim.ads", "No fill."};
        // All three kinds log their destruction with the same text. The failure is the only line
        // expected at Error level.
        expected = {{I, "Destroying banner ad."}};
        for (const char* line : c.createAndLoad) expected.emplace_back(I, line);
        expected.emplace_back(E, c.loadFailed + none.toString());
        EXPECT_EQ(levelledLines(), expected);
    }
}
