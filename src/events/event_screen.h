#pragma once
// The three decoration events (scene 6 mehndi, 7 wedding cake, 8 stage): one subject, a
// vertical category bar and a horizontal item strip. Every picked item pops onto the subject
// with a bounce whose size the theme word decides; locked items are tried on first and then
// offered for coins or a rewarded video. The way out is preview, completion, reward and claim.
//
// Operations are split over event_screen.cpp (fields, start-up, update, scrolling),
// event_panels.cpp (category panels), event_items.cpp (applying an item and the theme rules),
// event_shop.cpp (lock popups, rewarded unlocks and the coin shop) and event_finish.cpp
// (preview, completion, reward, claim, home and replay).
#include <atomic>
#include <optional>
#include <vector>

#include "core/economy.h"
#include "core/items.h"
#include "platform/scene/component.h"
#include "platform/services/adnet/ad_types.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/ui/widgets.h"

class EventScreen : public platform::Component {
  public:
    std::vector<Items> Item_Array;
    std::vector<int> DpanelCreation;
    platform::Handle<platform::SceneObject> items_particle;
    platform::Handle<platform::SceneObject> DpanelArray;
    const platform::Sprite* selectBtn = nullptr;
    const platform::Sprite* unslectBtn = nullptr;
    const platform::Sprite* itemunselct = nullptr;
    const platform::Sprite* itemselect = nullptr;
    platform::Handle<platform::ScrollView> ItemCategory_scroll;
    platform::Handle<platform::ScrollView> DbuttonScroll;
    platform::Handle<platform::SceneObject> PurchasePopup;
    platform::Handle<platform::SceneObject> VideoAdpopup;
    platform::Handle<platform::SceneObject> CoinsBar;
    platform::Handle<platform::SceneObject> Preview_Btn;
    platform::Handle<platform::SceneObject> Store;
    int Itemsid = 0;
    int ObjectId = 0;
    platform::Handle<platform::SceneObject> Selected;
    bool mainHelper = false;
    platform::Handle<platform::SceneObject> rewarPopup;
    platform::Handle<platform::SceneObject> Coinpos;
    platform::Handle<platform::SceneObject> coinpos1;
    int Score = 0;
    int cash = 0;
    int daimond = 0;
    int r = 0;
    platform::Handle<platform::SceneObject> ItemContentCanvas;
    std::vector<const platform::Sprite*> closeEyeshdow;
    platform::Handle<platform::SceneObject> completepopup;
    platform::Handle<platform::SceneObject> Purchasecoins;

  private:
    // Written by ad callbacks; the update applies and clears them on the main thread.
    std::atomic<bool> RewardedAd{false};
    std::atomic<bool> reward{false};

  public:
    void readFields(platform::FieldReader& fields) override;
    void start() override;

    // --- category panels (event_panels.cpp) --------------------------------------------------
    // Opens category `id`: takes an unpaid try-on off, highlights the button, shows the slots
    // and their lock badges.
    void DressPanel_Creation(int id);
    // Puts category `index`'s thumbnails into the item strip and scrolls it into view.
    void ItmeChange(int index);

    // --- applying an item (event_items.cpp) --------------------------------------------------
    // Pops the tapped thumbnail's item onto the subject by the theme's rule; `id` is unused,
    // the open category (Itemsid) decides.
    void Dresses_fun(int id);

    // --- lock popups, rewarded unlocks and the coin shop (event_shop.cpp) -------------------
    void BuyCash_item();
    void PurchasePopupClose();
    void CloseBtn();
    void ShowRewardedAd();
    void RewardByAd(platform::adnet::Reward rwd);
    void AddBtn();
    void Cancel();
    void Shop_close();
    void GetCoins();
    void PurchaseCoins();
    // A pack paid by a rewarded ad; its reward callback credits the pack once.
    void PurchasecoinsByAd();

    // --- the way out (event_finish.cpp) ------------------------------------------------------
    void Preview_fun();
    void Backfun();
    void Submit_btn();
    // Credits the drawn reward once and starts claim_btn; later presses do nothing.
    void Claim();
    void Home_fun();
    void ReplayBtn();

  private:
    void update() override;
    platform::Sequence startUp();
    platform::Sequence AutoScroll(platform::Handle<platform::ScrollView> srollRect,
                                  float startPosition, float endPosition, float duration);
    platform::Sequence AutoScroll1(platform::Handle<platform::ScrollView> srollRect,
                                   float startPosition, float endPosition, float duration);
    platform::Sequence scrollTo(platform::Handle<platform::ScrollView> srollRect, bool vertical,
                                float startPosition, float endPosition, float duration);
    platform::Sequence claim_btn();
    void Getreward(platform::adnet::Reward rwd);

    // The open category's subject slot, or null (with an error logged) when Itemsid names no
    // category of the scene.
    platform::SceneObject* openSlot(const char* caller);
    // Gives category `category`'s subject slot its item 0 again: the unpaid try-on comes off.
    void putItemZeroBack(int category);
    // Pops item `j` of the open category onto `slot` by the rule of the theme word.
    void applyTheme(platform::SceneObject& slot, const platform::Sprite* item);
    core::ShopWidgets shop() const;
    // The two reward steps of the update.
    void unlockRewardedItem();
    void creditRewardedCoins();

    // The amount credited by the first Claim press; its claim flies exactly that many coins.
    std::optional<int> claimed_;
};
