#pragma once
// Registers AdsManager, AdsCalling and AdCountdownManager with their bindable operations.
void registerAdsComponents();
