#pragma once
// The coin rules of every screen that sells items (the dress-up scene and the event scenes):
// buying a tried-on item, unlocking one with a rewarded ad, the store's 100 coins for an ad,
// coin packs, and the coin bar, which only ever shows the stored balance.
//
// The balance changes only by these rules: a purchase takes the price only when the balance
// covers it and writes the unlock record in the same step; each earned reward and each pack
// press is credited once. A price or pack label that does not read as a number of coins is a
// fault in the scene data: it is logged and nothing is bought or credited.
//
// The screens differ in what they log and in how they take a tried-on item off again; both are
// left to the caller, so the functions here need no screen type.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/scene_object.h"
#include "platform/services/adnet/ad_types.h"

namespace core {

// Coins granted by the store's watch-an-ad button.
constexpr int kAdRewardCoins = 100;
// Item name the item-fly effect knows the coin bar's coins by.
constexpr const char* kFlyingCoins = "Coins";

// A number of coins as a label writes it: decimal digits, spaces around them allowed. Anything
// else (empty, a sign, letters, more than an int holds) is not a number of coins.
std::optional<int> parseCoins(std::string_view text);

// The text of the label on `object`; none when the object or its label is absent.
std::optional<std::string> labelText(const platform::SceneObject* object);

// Adds `amount` to the stored balance (held at the largest int rather than wrapping), then shows
// the balance on `coinBar`. Returns the new balance.
int creditCoins(int amount, platform::SceneObject* coinBar);

// The widgets of a screen that sells locked items. Any may be absent; its step is skipped.
struct ShopWidgets {
    platform::SceneObject* purchasePopup = nullptr;
    platform::SceneObject* videoAdpopup = nullptr;
    platform::SceneObject* store = nullptr;
    platform::SceneObject* previewButton = nullptr;
    platform::SceneObject* coinBar = nullptr;
};

enum class Purchase { Bought, TooFewCoins, UnreadablePrice };

// The buy button of the purchase popup, for item (`category`, `item`) priced by the text of
// `priceLabel`. Plays the select clip, then:
// - balance at least the price: takes the price and writes the unlock record, shows the
//   balance, closes the purchase popup, hides `lockBadge` and shows the preview button;
// - too few coins: plays the select clip again, closes the purchase popup and opens the store;
//   nothing is stored and the preview button stays hidden;
// - a price that is not a number of coins: logs one error naming the category and item, closes
//   the purchase popup and shows the preview button; nothing is stored.
// The caller takes the tried-on item off again for the last two.
Purchase buyItem(const ShopWidgets& shop, int category, int item,
                 const platform::SceneObject* priceLabel, platform::SceneObject* lockBadge);

// An earned item ad: writes the unlock record of (`category`, `item`), hides `adBadge` and
// closes the video-ad popup. The preview button stays as it is.
void unlockByAd(const ShopWidgets& shop, int category, int item, platform::SceneObject* adBadge);

// An earned coin ad: plays the select clip, adds kAdRewardCoins, closes the store, flies that
// many "Coins" from `flyFrom` (a world position) to their coin bar and shows the balance.
// Without `flyFrom` the flight is left to the caller (flyAdCoins), who may hold it until the
// ad's card is off the screen so that the player sees the coins arrive.
void creditCoinAd(const ShopWidgets& shop, std::optional<platform::Vec3> flyFrom);
// The coins of a coin ad flying from `from` to their coin bar.
void flyAdCoins(platform::Vec3 from);

// The coins a pack grants: the number on the label that is child 2 of the pack button's
// parent; none when there is no such label or it is not a number of coins.
std::optional<int> coinPackCoins(const platform::SceneObject* packButton);

// A pack button's press: credits the pack's coins and shows the balance. A pack whose number
// cannot be read credits nothing and logs one error. Returns the coins credited.
int creditCoinPack(const platform::SceneObject* packButton, platform::SceneObject* coinBar);

// What a screen hands to AdsManager::ShowRewardedAd.
using RewardCallback = std::function<void(platform::adnet::Reward)>;

// Hands the first reward it receives to `receiver` and ignores every later one, from whatever
// thread, so one show is credited once however often the network reports its reward.
RewardCallback firstRewardOnly(RewardCallback receiver);
// The same for a receiver that needs no reward record.
RewardCallback onFirstReward(std::function<void()> earned);

// The reward callback of a pack bought with a rewarded ad. The pack's coins are read now, at the
// press, so a reward that comes late still credits the pack that was pressed; they are credited
// once, when the reward comes, and shown on `coinBar` if it is still alive. A pack whose number
// cannot be read logs one error now and credits nothing.
RewardCallback coinPackAdReward(const platform::SceneObject* packButton,
                                platform::Handle<platform::SceneObject> coinBar);

}  // namespace core
