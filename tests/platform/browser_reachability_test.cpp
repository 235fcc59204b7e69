#include <gtest/gtest.h>

#include "platform/system/browser.h"
#include "platform/system/log.h"
#include "platform/system/reachability.h"

using namespace platform;

TEST(BrowserTest, OnlyWebAddressesAreOpenedAndHeadlessOnlyLogs) {
    log::setEchoToStderr(false);
    log::clear();
    setBrowserHeadless(true);
    const size_t before = openedUrls().size();
    EXPECT_TRUE(openUrl("https://shaadistylist.example/privacy"));
    EXPECT_TRUE(log::contains("Opening URL: https://shaadistylist.example/privacy"));
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "--help",
                                "https://a.example/\nrm -rf", "", "https://"}) {
        EXPECT_FALSE(openUrl(refused)) << refused;
    }
    EXPECT_EQ(openedUrls().size(), before + 1);
    log::setEchoToStderr(true);
}

TEST(ReachabilityTest, WordsAndOverridesMapToTheThreeStates) {
    EXPECT_EQ(parseReachability("none"), Reachability::NotReachable);
    EXPECT_EQ(parseReachability("carrier"), Reachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(parseReachability("local"), Reachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(parseReachability("wifi"));
    overrideReachability(Reachability::NotReachable);
    EXPECT_EQ(internetReachability(), Reachability::NotReachable);
    overrideReachability(Reachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(static_cast<int>(internetReachability()), 1);
    overrideReachability(std::nullopt);
}
