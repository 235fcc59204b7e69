// Banner views of the simulated network: the seven events, where each size and anchor draws,
// show/hide/destroy, clicks, and what the request records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_network_fixture.h"
#include "platform/services/adnet/mobile_ads.h"

namespace adnet = platform::adnet;

namespace {

using Strings = std::vector<std::string>;

// Loads banner views into the simulated ad network, steps its clock and compares the events
// raised, the rectangles drawn and the requests recorded. A recorded view writes a word into the
// inherited event list for each callback. Loading only starts the work: nothing is drawn or raised
// until a step delivers it, so the assertions on events come after one. Tests that run several
// rounds call SetUp and clear the events themselves, because the framework does so only between
// tests.
class BannerTest : public AdNetworkTest {
  protected:
    // Attaches all seven callbacks before the caller can load, so no event is missed. They write
    // into the fixture's list, which two views made in one test therefore share.
    std::shared_ptr<adnet::BannerView> recorded(adnet::AdSize size, adnet::AdPosition position,
                                                const std::string& unit = adnet::kTestBannerUnit) {
        auto view = adnet::BannerView::create(unit, size, position);
        view->onBannerAdLoaded = [this] { events.push_back("loaded"); };
        view->onBannerAdLoadFailed = [this](adnet::LoadAdError e) {
            events.push_back("load failed " + std::to_string(e.code));
        };
        view->onAdPaid = [this](adnet::AdValue v) {
            // Joins amount and currency into one word for the list, such as "paid 300 INR".
            events.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode);
        };
        view->onAdImpressionRecorded = [this] { events.push_back("impression"); };
        view->onAdClicked = [this] { events.push_back("clicked"); };
        view->onAdFullScreenContentOpened = [this] { events.push_back("opened"); };
        view->onAdFullScreenContentClosed = [this] { events.push_back("closed"); };
        return view;
    }
    // Keeps the filled rectangles in drawing order and leaves out other elements such as text. A
    // banner alone gives exactly one, so an empty result means no banner is on screen.
    std::vector<platform::Rect> drawnRects() {
        std::vector<platform::Rect> rects;
        for (const auto& e : adnet::overlayElements()) {
            if (e.kind == adnet::OverlayElement::Kind::FilledRect) rects.push_back(e.rect);
        }
        return rects;
    }
};

TEST_F(BannerTest, LoadedViewRaisesLoadedImpressionPaidAndDrawsAtItsAnchor) {
    struct Case {
        adnet::AdSize size;
        adnet::AdPosition position;
        platform::Rect expected;  // canvas units, y up from the bottom
    };
    // The canvas is 1080 by 1920. A 960 by 150 banner at the top sits at x = (1080 - 960) / 2 = 60
    // and y = 1920 - 150 = 1770, and at the top right at x = 1080 - 960 = 120. The 900 by 750
    // rectangle in the centre sits at x = 90 and y = (1920 - 750) / 2 = 585.
    const std::vector<Case> cases = {
        {adnet::AdSize::banner(), adnet::AdPosition::Top, {60, 1770, 960, 150}},
        {adnet::AdSize::banner(), adnet::AdPosition::Bottom, {60, 0, 960, 150}},
        {adnet::AdSize::banner(), adnet::AdPosition::TopLeft, {0, 1770, 960, 150}},
        {adnet::AdSize::banner(), adnet::AdPosition::TopRight, {120, 1770, 960, 150}},
        {adnet::AdSize::mediumRectangle(), adnet::AdPosition::BottomLeft, {0, 0, 900, 750}},
        {adnet::AdSize::mediumRectangle(), adnet::AdPosition::BottomRight, {180, 0, 900, 750}},
        {adnet::AdSize::mediumRectangle(), adnet::AdPosition::Center, {90, 585, 900, 750}},
        {adnet::AdSize::anchoredAdaptive(adnet::AdSize::FullWidth),
         adnet::AdPosition::Top,
         {0, 1920 - 162, 1080, 162}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.toString() + " at " + std::to_string(static_cast<int>(c.position)));
        // Starts every case on a newly prepared network, so the banner of the case before cannot
        // add a second rectangle.
        SetUp();
        events.clear();
        auto view = recorded(c.size, c.position);
        view->loadAd({});
        EXPECT_TRUE(drawnRects().empty());  // nothing drawn before the ad arrives
        // The response info belongs to a loaded ad, so it is absent until the load is delivered.
        EXPECT_FALSE(view->getResponseInfo());
        step();
        // The order counts: the load is reported first, then the impression, then what it paid.
        EXPECT_EQ(events, (Strings{"loaded", "impression", "paid 300 INR"}));
        ASSERT_TRUE(view->getResponseInfo());
        const auto rects = drawnRects();
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_FLOAT_EQ(rects[0].x, c.expected.x);
        EXPECT_FLOAT_EQ(rects[0].y, c.expected.y);
        EXPECT_FLOAT_EQ(rects[0].w, c.expected.w);
        EXPECT_FLOAT_EQ(rects[0].h, c.expected.h);
    }
}

TEST_F(BannerTest, HideKeepsTheAdAndShowBringsItBack) {
    auto view = recorded(adnet::AdSize::banner(), adnet::AdPosition::Bottom);
    // Hidden before it loads. The load still goes through, and only drawing, clicks and the
    // impression are held back.
    view->hide();
    view->loadAd({});
    step();
    // A hidden view records its impression only when it is first seen.
    EXPECT_EQ(events, (Strings{"loaded"}));
    EXPECT_TRUE(drawnRects().empty());
    // This point lies in the middle of the banner's place, x 60 to 1020 and y 0 to 150. A hidden
    // banner leaves the press to the game.
    EXPECT_FALSE(adnet::handlePointerDown(540, 75));
    view->show();
    step();
    EXPECT_EQ(events, (Strings{"loaded", "impression", "paid 300 INR"}));
    EXPECT_EQ(drawnRects().size(), 1u);
    view->hide();
    view->show();
    step();
    // Showing the same ad a second time adds no further impression or payment, so the three events
    // stay three.
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(BannerTest, ClickOnTheBannerIsTakenAndReported) {
    auto view = recorded(adnet::AdSize::banner(), adnet::AdPosition::Top);
    view->loadAd({});
    step();
    // Drops the load's events, so the list below holds only what the click caused.
    events.clear();
    // The banner covers y 1770 to 1920. A click at 960 misses it and is left to the game, while
    // 1850 hits.
    EXPECT_FALSE(adnet::handleClick(540, 960));
    EXPECT_TRUE(adnet::handlePointerDown(540, 1850));
    EXPECT_TRUE(adnet::handleClick(540, 1850));
    step();
    // One click runs through opening and closing in a single step; the test closes nothing itself.
    EXPECT_EQ(events, (Strings{"clicked", "opened", "closed"}));
}

TEST_F(BannerTest, FailedLoadKeepsAnEmptyView) {
    // At a fill rate of 0 every valid request ends without an ad. The change reaches the network
    // with setSettings.
    settings.format(adnet::AdFormat::Banner).fillRate = 0;
    adnet::setSettings(settings);
    auto view = recorded(adnet::AdSize::banner(), adnet::AdPosition::Top);
    view->loadAd({});
    step();
    EXPECT_EQ(events, (Strings{"load failed " + std::to_string(adnet::kErrorNoFill)}));
    EXPECT_TRUE(drawnRects().empty());
    EXPECT_FALSE(view->getResponseInfo());

    // The fill rate is still 0 here, yet the error is an invalid request: the unit is judged
    // before the fill is.
    auto stranger = recorded(adnet::AdSize::banner(), adnet::AdPosition::Top, "nobody/banner");
    events.clear();
    stranger->loadAd({});
    step();
    EXPECT_EQ(events, (Strings{"load failed " + std::to_string(adnet::kErrorInvalidRequest)}));
}

TEST_F(BannerTest, DestroyedViewIsGoneAndSilentUnlessTheFaultIsOn) {
    for (bool eventsAfterDestroy : {false, true}) {
        SCOPED_TRACE(eventsAfterDestroy);
        SetUp();
        events.clear();
        settings.faults.eventsAfterDestroy = eventsAfterDestroy;
        adnet::setSettings(settings);
        auto view = recorded(adnet::AdSize::banner(), adnet::AdPosition::Top);
        view->loadAd({});
        view->destroy();  // while its load is pending
        step();
        EXPECT_TRUE(drawnRects().empty());
        // Holds with the fault on as well: the switch lets events through but does not bring the
        // view back.
        EXPECT_FALSE(view->isVisible());
        if (eventsAfterDestroy) {
            // Only the load is reported. The destroyed view is never seen, so no impression or
            // payment follows.
            EXPECT_EQ(events, (Strings{"loaded"}));
        } else {
            EXPECT_TRUE(events.empty());
        }
    }
}

TEST_F(BannerTest, RequestRecordsSizePositionAndExtras) {
    // Set before the loads, so that the recorded requests carry the device id checked below.
    adnet::setRequestConfiguration({{adnet::kTestDeviceId}});
    auto rect = adnet::BannerView::create(adnet::kTestMrecUnit, adnet::AdSize::mediumRectangle(),
                                          adnet::AdPosition::Center);
    adnet::AdRequest request;
    request.extras["npa"] = "0";
    rect->loadAd(request);
    auto adaptive = adnet::BannerView::create(
        adnet::kTestBannerUnit, adnet::AdSize::anchoredAdaptive(adnet::AdSize::FullWidth),
        adnet::AdPosition::Top);
    adaptive->loadAd({});

    // No step comes before this: a request is recorded when it is made, not when its ad arrives.
    const auto requests = adnet::recordedRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].format, adnet::AdFormat::Banner);
    EXPECT_EQ(requests[0].size, adnet::AdSize::mediumRectangle());
    EXPECT_EQ(requests[0].position, adnet::AdPosition::Center);
    EXPECT_EQ(requests[0].extras.at("npa"), "0");
    EXPECT_EQ(requests[0].testDeviceIds, Strings{adnet::kTestDeviceId});
    ASSERT_TRUE(requests[1].size);
    EXPECT_EQ(requests[1].size->kind, adnet::AdSize::Kind::AnchoredAdaptive);
    // The size was asked for as FullWidth and is recorded as the screen's width.
    EXPECT_EQ(requests[1].size->width, adnet::AdSize::ScreenWidthDp);
    EXPECT_EQ(requests[1].position, adnet::AdPosition::Top);
    // The extras belong to one request; those of the rectangle do not carry over to the next.
    EXPECT_TRUE(requests[1].extras.empty());
}

TEST_F(BannerTest, FullScreenCardDrawsOverTheBanner) {
    auto view = recorded(adnet::AdSize::banner(), adnet::AdPosition::Top);
    view->loadAd({});
    std::shared_ptr<adnet::InterstitialAd> inter;
    // The callback runs inside the step below and fills the local pointer, so the ad can be shown
    // only after it.
    adnet::InterstitialAd::load(adnet::kTestInterstitialUnit, {},
                                [&](auto ad, auto) { inter = ad; });
    step();
    inter->show();
    EXPECT_TRUE(adnet::handleClick(540, 1850));  // the card takes it, not the banner
    step();
    // Only the banner has recorders, so a "clicked" in the list would have come from the banner
    // under the card.
    EXPECT_EQ(std::count(events.begin(), events.end(), "clicked"), 0);
    const auto rects = drawnRects();
    // The card may add filled rectangles beyond its backdrop, so only the first two are pinned
    // down.
    ASSERT_GE(rects.size(), 2u);
    EXPECT_FLOAT_EQ(rects[0].h, 150);   // banner first
    EXPECT_FLOAT_EQ(rects[1].h, 1920);  // then the card's backdrop
}

}  // namespace
