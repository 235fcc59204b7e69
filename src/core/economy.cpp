/*
 * Carries out purchases, ad rewards and coin packs against the balance and unlock records in
 * Database, then updates the widgets it was given. Label text passes through labelText and
 * parseCoins before it counts as coins, and additions go through creditCoins. Reward callbacks are
 * wrapped so that repeated reports credit once.
 */
#include "core/economy.h"

#include <atomic>
#include <charconv>
#include <limits>
#include <memory>

#include "core/coin_bar.h"
#include "core/database.h"
#include "core/sound_manager.h"
#include "platform/sprites/item_fly.h"
#include "platform/system/log.h"
#include "platform/ui/widgets.h"

namespace core {

namespace {

// Lets callers pass absent widgets without checking them first.
void setActive(platform::SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

// Keeps a missing label distinct in the log from one whose text is empty, which prints as a pair
// of quotes.
std::string quoted(const std::optional<std::string>& text) {
    return text ? "\"" + *text + "\"" : "(no label)";
}

}  // namespace

std::optional<int> parseCoins(std::string_view text) {
    // Empty or all-space text ends here, so text.front() below has a character to read.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    // Trims both ends: " 250 " has first = 1 and its last non-space at 3, so 3 characters remain.
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars would accept a leading minus, so the first character must be a digit; this keeps
    // prices from being negative.
    if (text.front() < '0' || text.front() > '9') return std::nullopt;
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // Stopping short of the end rejects text such as "12a" or "1,000"; the error code catches
    // numbers too large for an int.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<std::string> labelText(const platform::SceneObject* object) {
    const auto* label = object ? object->getComponent<platform::TextLabel>() : nullptr;
    if (!label) return std::nullopt;
    return label->text;
}

int creditCoins(int amount, platform::SceneObject* coinBar) {
    // The sum is taken in long long because int overflow is undefined: 2147483600 + 100 gives
    // 2147483700, which is then held at 2147483647.
    const long long sum = static_cast<long long>(Database::Coins()) + amount;
    const long long top = std::numeric_limits<int>::max();
    const long long bottom = std::numeric_limits<int>::min();
    Database::setCoins(static_cast<int>(sum > top ? top : sum < bottom ? bottom : sum));
    refreshCoinBar(coinBar);
    return Database::Coins();
}

Purchase buyItem(const ShopWidgets& shop, int category, int item,
                 const platform::SceneObject* priceLabel, platform::SceneObject* lockBadge) {
    playSfx(&SoundManager::select_clip);
    const std::optional<std::string> text = labelText(priceLabel);
    // The price comes from the label's text at the moment of the press, so what the label shows is
    // what is charged.
    const std::optional<int> price = text ? parseCoins(*text) : std::nullopt;
    if (!price) {
        platform::log::error("Purchase: the price " + quoted(text) + " of item " +
                             std::to_string(item) + " in category " + std::to_string(category) +
                             " is not a number of coins; the item stays locked");
        setActive(shop.purchasePopup, false);
        setActive(shop.previewButton, true);
        return Purchase::UnreadablePrice;
    }
    const int balance = Database::Coins();
    // A balance equal to the price is enough and leaves 0 coins.
    if (balance < *price) {
        playSfx(&SoundManager::select_clip);
        setActive(shop.purchasePopup, false);
        setActive(shop.store, true);
        return Purchase::TooFewCoins;
    }
    // The price is at least 0 and no more than the balance, so the difference cannot go negative
    // or overflow: 250 coins less a price of 200 stores 50.
    Database::setCoins(balance - *price);
    // The record must be written along with the charge; without it the player would pay for an
    // item that stays locked.
    Database::Unlock(category, item, true, 1);
    refreshCoinBar(shop.coinBar);
    setActive(shop.purchasePopup, false);
    setActive(lockBadge, false);
    setActive(shop.previewButton, true);
    return Purchase::Bought;
}

// No coins are involved, so the balance and coin bar are not touched.
void unlockByAd(const ShopWidgets& shop, int category, int item, platform::SceneObject* adBadge) {
    Database::Unlock(category, item, true, 1);
    setActive(adBadge, false);
    setActive(shop.videoAdpopup, false);
}

void creditCoinAd(const ShopWidgets& shop, std::optional<platform::Vec3> flyFrom) {
    playSfx(&SoundManager::select_clip);
    // The null bar postpones the display: the coins are stored first, and the bar is refreshed at
    // the end, after the store closes and any flight has been started.
    creditCoins(kAdRewardCoins, nullptr);
    setActive(shop.store, false);
    if (flyFrom) flyAdCoins(*flyFrom);
    refreshCoinBar(shop.coinBar);
}

void flyAdCoins(platform::Vec3 from) {
    // Without a live effect the flight is skipped; it is display only, as the credit is made
    // elsewhere.
    if (platform::ItemFlyEffect* fly = platform::ItemFlyEffect::instance.get()) {
        fly->getItem(kFlyingCoins, kAdRewardCoins, from, nullptr,
                     platform::ItemFlyType::ExplosionFirst);
    }
}

// Climbs from the button to its row and reads a sibling label, so reordering the row's children
// changes which label is read.
std::optional<int> coinPackCoins(const platform::SceneObject* packButton) {
    const platform::SceneObject* row = packButton ? packButton->parent() : nullptr;
    const std::optional<std::string> text = labelText(row ? row->child(2) : nullptr);
    return text ? parseCoins(*text) : std::nullopt;
}

namespace {

// The pack's coins, or an error naming the pack when they cannot be read.
std::optional<int> readPack(const platform::SceneObject* packButton) {
    // Shared by the direct press and the ad path, so both log an unreadable pack in the same way.
    std::optional<int> coins = coinPackCoins(packButton);
    if (!coins) {
        const platform::SceneObject* row = packButton ? packButton->parent() : nullptr;
        platform::log::error("Coin pack " + (row ? "'" + row->name() + "'" : std::string("?")) +
                             ": its number " + quoted(labelText(row ? row->child(2) : nullptr)) +
                             " is not a number of coins; nothing is credited");
    }
    return coins;
}

}  // namespace

// Returns the pack's own number even if the balance was capped; 0 can mean an unreadable pack or
// one labelled 0.
int creditCoinPack(const platform::SceneObject* packButton, platform::SceneObject* coinBar) {
    const std::optional<int> coins = readPack(packButton);
    if (!coins) return 0;
    creditCoins(*coins, coinBar);
    return *coins;
}

RewardCallback firstRewardOnly(RewardCallback receiver) {
    // The flag sits behind a shared pointer because std::function can be copied; copies of the
    // callback then share one flag instead of crediting once each.
    auto taken = std::make_shared<std::atomic<bool>>(false);
    return [taken, receiver = std::move(receiver)](platform::adnet::Reward rwd) {
        // exchange sets the flag and returns its old value in one atomic step, so of two
        // simultaneous calls just one sees false and goes on.
        if (taken->exchange(true)) return;
        if (receiver) receiver(std::move(rwd));
    };
}

RewardCallback onFirstReward(std::function<void()> earned) {
    // The reward record is discarded here; the once-only guard comes from firstRewardOnly.
    return firstRewardOnly([earned = std::move(earned)](platform::adnet::Reward) {
        if (earned) earned();
    });
}

RewardCallback coinPackAdReward(const platform::SceneObject* packButton,
                                platform::Handle<platform::SceneObject> coinBar) {
    const std::optional<int> coins = readPack(packButton);
    // Captures the parsed number and a handle rather than the button, so nothing here reaches for
    // the button when the reward arrives.
    return onFirstReward([coins, coinBar] {
        if (coins) creditCoins(*coins, coinBar.get());
    });
}

}  // namespace core
