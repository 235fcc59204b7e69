#pragma once
// A reset simulated ad network with instant, always-filled settings that delivers on the main
// thread; tests step its clock frame by frame through pumpMainThread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/adnet/mobile_ads.h"

class AdNetworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::adnet::resetForTesting();
        settings = platform::adnet::instantSettings();
        platform::adnet::setSettings(settings);
        platform::adnet::setRaiseAdEventsOnMainThread(true);
    }
    void TearDown() override { platform::adnet::resetForTesting(); }

    void apply() { platform::adnet::setSettings(settings); }
    // One frame `dt` seconds after the last.
    void step(double dt = 0) {
        clock += dt;
        platform::adnet::pumpMainThread(clock);
    }

    platform::adnet::AdSettings settings;
    double clock = 0;
    std::vector<std::string> events;
};
