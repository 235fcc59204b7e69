#pragma once
// A reset simulated ad network with instant, always-filled settings that delivers on the main
// thread; tests step its clock frame by frame through pumpMainThread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/mobile_ads.h"

class AdNetworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::ads::resetForTesting();
        settings = platform::ads::instantSettings();
        platform::ads::setSettings(settings);
        platform::ads::setRaiseAdEventsOnMainThread(true);
    }
    void TearDown() override { platform::ads::resetForTesting(); }

    void apply() { platform::ads::setSettings(settings); }
    // One frame `dt` seconds after the last.
    void step(double dt = 0) {
        clock += dt;
        platform::ads::pumpMainThread(clock);
    }

    platform::ads::AdSettings settings;
    double clock = 0;
    std::vector<std::string> events;
};
