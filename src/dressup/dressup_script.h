#pragma once
// The dress-up challenge (scene 5): two models on a stage, a category bar and an item strip.
// Every item the player picks is worn by the player's model and answered by a random item of
// the same category on the opponent's model. Operations are split over dressup_script.cpp
// (fields, start, update, scrolling), dressup_panels.cpp (category panels),
// dressup_items.cpp (applying an item), dressup_purchase.cpp (lock popups, coins, the store
// and taking a tried-on item off again), dressup_modes.cpp (mode switching, preview and
// submission), dressup_judging.cpp (judging and the result) and dressup_popups.cpp (the reward
// claim, home, pause and exit popups).
#include <atomic>
#include <optional>
#include <vector>

#include "core/economy.h"
#include "core/items.h"
#include "platform/scene/component.h"
#include "platform/sprites/animation.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/ui/widgets.h"

class DressupScript : public platform::Component {
  public:
    std::vector<Items> Item_Array;
    std::vector<Items> Item_Array1;
    std::vector<Items> Item_Array2;
    std::vector<int> DpanelCreation;
    // Scene objects that carry a ParticleSystem, as the scene names them.
    std::vector<platform::Handle<platform::SceneObject>> items_particle;
    platform::Handle<platform::SceneObject> DpanelArray;
    const platform::Sprite* selectBtn = nullptr;
    const platform::Sprite* unslectBtn = nullptr;
    const platform::Sprite* itemunselct = nullptr;
    const platform::Sprite* itemselect = nullptr;
    platform::Handle<platform::ScrollView> ItemCategory_scroll;
    platform::Handle<platform::ScrollView> DbuttonScroll;
    platform::Handle<platform::ScrollView> MbuttonScroll;
    platform::Handle<platform::SceneObject> Makeup_Content;
    platform::Handle<platform::SceneObject> Dressup_Content;
    platform::Handle<platform::SceneObject> PurchasePopup;
    platform::Handle<platform::SceneObject> VideoAdpopup;
    platform::Handle<platform::SceneObject> Character;
    platform::Handle<platform::SceneObject> character2;
    platform::Handle<platform::SceneObject> CoinsBar;
    platform::Handle<platform::SceneObject> Preview_Btn;
    platform::Handle<platform::SceneObject> submitPopup;
    platform::Handle<platform::SceneObject> exitPopup;
    platform::Handle<platform::SceneObject> Store;
    platform::Handle<platform::SceneObject> pausePopup;
    int Itemsid = 0;
    int ObjectId = 0;
    platform::Handle<platform::LegacyAnimation> comments;
    platform::Handle<platform::SceneObject> Selected;
    platform::Handle<platform::SceneObject> defaultHair;
    platform::Handle<platform::SceneObject> timerPopup;
    bool mainHelper = false;
    platform::Handle<platform::SceneObject> Ch1_Sbar;
    platform::Handle<platform::SceneObject> Ch2_Sbar;
    platform::Handle<platform::SceneObject> compareLine;
    platform::Handle<platform::SceneObject> match;
    platform::Handle<platform::SceneObject> winPopup;
    platform::Handle<platform::SceneObject> rewarPopup;
    platform::Handle<platform::SceneObject> bulletParticles;
    platform::Handle<platform::SceneObject> Coinpos;
    platform::Handle<platform::SceneObject> coinpos1;
    int Score = 0;
    int cash = 0;
    int daimond = 0;
    int r = 0;
    platform::Handle<platform::SceneObject> winner;
    platform::Handle<platform::SceneObject> ItemContentCanvas;
    platform::Handle<platform::SceneObject> makeupBtn;
    platform::Handle<platform::SceneObject> dressupBtn;
    std::vector<const platform::Sprite*> closeEyeshdow;
    platform::Handle<platform::SceneObject> completepopup;
    const platform::Sprite* BG = nullptr;
    const platform::Sprite* Lens = nullptr;
    const platform::Sprite* Eyebrow = nullptr;
    const platform::Sprite* Lips = nullptr;

  private:
    // Written by ad callbacks, which may run off the main thread; the update applies them.
    std::atomic<bool> RewardedAd{false};
    // Coin ads earned and not yet credited: a count, so that two rewards arriving before one
    // update are both credited.
    std::atomic<int> reward{0};
    // Coin ads credited whose coins have not flown yet (they wait for the ad's card to go).
    int coinFlightsDue_ = 0;

  public:
    platform::Handle<platform::SceneObject> Purchasecoins;

    void readFields(platform::FieldReader& fields) override;
    void start() override;

    // Opens category `id`: highlights its button, shows its slots and their lock badges.
    void DressPanel_Creation(int id);
    // Puts the thumbnails of category `index` into the item strip and scrolls it into view.
    void ItmeChange(int index);
    // Wears the tapped thumbnail's item on both models; `id` is unused, the open category
    // (Itemsid) decides.
    void Dresses_fun(int id);

    // Lock popups, the store and its coin packs.
    void BuyCash_item();
    void CloseBtn();
    void PurchasePopupClose();
    void ShowRewardedAd();
    void RewardByAd(platform::adnet::Reward rwd);
    void AddBtn();
    void GetCoins();
    void PurchaseCoins();
    void PurchasecoinsByAd();
    void GetCoinsReward(platform::adnet::Reward rwd);
    void Shop_close();
    void Cancel();

    // The purchase step of the buy button: buys item `item` of category `category` for the
    // price written in `priceLabel` by the coin rules of core::buyItem (which the makeup panels'
    // buy button follows too), hiding `lockBadge` once bought. Too few coins open the store; an
    // unreadable price is logged. Taking a tried-on item off again is left to the caller.
    core::Purchase purchaseItem(int category, int item, platform::SceneObject* priceLabel,
                                platform::SceneObject* lockBadge);
    // Puts category `c` of the player's model back to its default look.
    void restoreDefaultLook(int c);

    // Mode switching, preview and submission (dressup_modes.cpp).
    void Dressup_Btn();
    void Makeup_fun();
    void Preview_fun();
    void Return_fun();
    void Submit_btn();
    void Backfun();

    // The reward popup's claim: the coins fly into the coin bar, then home through the
    // loading scene. Only the first press counts.
    void Claim();
    platform::Sequence claim_btn();
    void Home_fun();
    void PauseBtn();
    void Pauseclose();
    void ResumeBtn();
    void ReplayBtn();
    void ExitBtn();
    void ExitYes();
    void ExitNo();

  private:
    void update() override;
    platform::Sequence sceneStart();
    platform::Sequence AutoScroll(platform::Handle<platform::ScrollView> srollRect,
                                  float startPosition, float endPosition, float duration);
    platform::Sequence AutoScroll1(platform::Handle<platform::ScrollView> srollRect,
                                   float startPosition, float endPosition, float duration);
    // Both scrolls are one motion on different axes.
    platform::Sequence scrollTo(platform::Handle<platform::ScrollView> srollRect, bool vertical,
                                float startPosition, float endPosition, float duration);
    bool startJudgingIfCountdownEnded();

    void Getreward(platform::adnet::Reward rwd);
    // The update's reward steps: the item unlocked by an ad, then the coins of coin ads.
    void applyEarnedRewards();
    core::ShopWidgets shopWidgets() const;
    // A rewarded-ad callback that hands the show's first reward to `receiver` while this
    // script lives.
    core::RewardCallback rewardTo(void (DressupScript::*receiver)(platform::adnet::Reward));

    // Taking a tried-on item off again puts back exactly what the player's model wore before
    // the taps that tried it on: each slot a tap changes is remembered (once, with its state
    // before the first such tap) while a lock popup stays open.
    struct WornSlot {
        platform::Handle<platform::SceneObject> object;
        bool enabled = false;
        const platform::Sprite* sprite = nullptr;
    };
    bool lockPopupOpen() const;
    // An applied tap in `category`: remembers what it is about to change and withdraws the
    // offer of an earlier tap, so that an open lock popup always sells the item tapped last.
    void beginTryOn(int category);
    void rememberWorn(int category);
    void forgetWorn() { worn_.clear(); }
    // Puts back what rememberWorn kept; with nothing kept, the default look of Itemsid.
    void takeOffTriedItem();
    std::vector<WornSlot> worn_;
    // The credit of the pack last bought with an ad, read at the press; spent by its reward.
    core::RewardCallback packReward_;

    platform::Sequence Submitting(bool isChallege);
    platform::Sequence wait();
    // The player's model shows category 5 and one of the outfits 1, 2 and 3.
    bool lookIsComplete() const;
    // Hides every dress-up item slot and both its badges: the panel stays empty until a
    // category opens.
    void emptyItemPanel();
    void closeMakeupPopup();
    // Set while a submitted look is on its way to judging or to the complete popup, so that
    // the preview button cannot submit it twice; the challenge's back button clears it.
    bool submissionRunning_ = false;

    // Judging: three spark flights to each score bar, the totals, the decision and the pay.
    platform::Sequence Score_wait();
    void sparkFlight(const platform::Handle<platform::SceneObject>& bar);
    void scoreStep(const platform::Handle<platform::SceneObject>& bar, int total, bool withSound,
                   std::optional<platform::Vec3> sparkAt);
    void moveModelsForResult(bool playerWins);
    // Pays the result into the balance and shows it in the reward popup's row (child 2 for a
    // win, child 3 for a loss); `cash` keeps what the claim will fly.
    void payResult(int amount, bool playerWins);

    // Set once the amount in the reward popup is in the balance (judging pays at once, the
    // wedding challenge at its claim).
    bool rewardCredited_ = false;
    bool claimed_ = false;
};
