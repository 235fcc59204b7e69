#pragma once
// The dress-up challenge (scene 5): two models on a stage, a category bar and an item strip.
// Every item the player picks is worn by the player's model and answered by a random item of
// the same category on the opponent's model. Operations are split over dressup_script.cpp
// (fields, start, update, scrolling), dressup_panels.cpp (category panels) and
// dressup_items.cpp (applying an item).
#include <atomic>
#include <vector>

#include "core/items.h"
#include "platform/animation.h"
#include "platform/component.h"
#include "platform/sprite_renderer.h"
#include "platform/ui_widgets.h"

class DressupScript : public platform::Component {
  public:
    std::vector<Items> Item_Array;
    std::vector<Items> Item_Array1;
    std::vector<Items> Item_Array2;
    std::vector<int> DpanelCreation;
    // Scene objects that carry a ParticleSystem, as the scene names them.
    std::vector<platform::Handle<platform::GameObject>> items_particle;
    platform::Handle<platform::GameObject> DpanelArray;
    const platform::Sprite* selectBtn = nullptr;
    const platform::Sprite* unslectBtn = nullptr;
    const platform::Sprite* itemunselct = nullptr;
    const platform::Sprite* itemselect = nullptr;
    platform::Handle<platform::ScrollView> ItemCategory_scroll;
    platform::Handle<platform::ScrollView> DbuttonScroll;
    platform::Handle<platform::ScrollView> MbuttonScroll;
    platform::Handle<platform::GameObject> Makeup_Content;
    platform::Handle<platform::GameObject> Dressup_Content;
    platform::Handle<platform::GameObject> PurchasePopup;
    platform::Handle<platform::GameObject> VideoAdpopup;
    platform::Handle<platform::GameObject> Character;
    platform::Handle<platform::GameObject> character2;
    platform::Handle<platform::GameObject> CoinsBar;
    platform::Handle<platform::GameObject> Preview_Btn;
    platform::Handle<platform::GameObject> submitPopup;
    platform::Handle<platform::GameObject> exitPopup;
    platform::Handle<platform::GameObject> Store;
    platform::Handle<platform::GameObject> pausePopup;
    int Itemsid = 0;
    int ObjectId = 0;
    platform::Handle<platform::LegacyAnimation> comments;
    platform::Handle<platform::GameObject> Selected;
    platform::Handle<platform::GameObject> defaultHair;
    platform::Handle<platform::GameObject> timerPopup;
    bool mainHelper = false;
    platform::Handle<platform::GameObject> Ch1_Sbar;
    platform::Handle<platform::GameObject> Ch2_Sbar;
    platform::Handle<platform::GameObject> compareLine;
    platform::Handle<platform::GameObject> match;
    platform::Handle<platform::GameObject> winPopup;
    platform::Handle<platform::GameObject> rewarPopup;
    platform::Handle<platform::GameObject> bulletParticles;
    platform::Handle<platform::GameObject> Coinpos;
    platform::Handle<platform::GameObject> coinpos1;
    int Score = 0;
    int cash = 0;
    int daimond = 0;
    int r = 0;
    platform::Handle<platform::GameObject> winner;
    platform::Handle<platform::GameObject> ItemContentCanvas;
    platform::Handle<platform::GameObject> makeupBtn;
    platform::Handle<platform::GameObject> dressupBtn;
    std::vector<const platform::Sprite*> closeEyeshdow;
    platform::Handle<platform::GameObject> completepopup;
    const platform::Sprite* BG = nullptr;
    const platform::Sprite* Lens = nullptr;
    const platform::Sprite* Eyebrow = nullptr;
    const platform::Sprite* Lips = nullptr;

  private:
    // Written by ad callbacks, which may run off the main thread; the update applies them.
    std::atomic<bool> RewardedAd{false};
    std::atomic<bool> reward{false};

  public:
    platform::Handle<platform::GameObject> Purchasecoins;

    void readFields(platform::FieldReader& fields) override;
    void start() override;

    // Opens category `id`: highlights its button, shows its slots and their lock badges.
    void DressPanel_Creation(int id);
    // Puts the thumbnails of category `index` into the item strip and scrolls it into view.
    void ItmeChange(int index);
    // Wears the tapped thumbnail's item on both models; `id` is unused, the open category
    // (Itemsid) decides.
    void Dresses_fun(int id);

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
    // Takes the unpaid try-on of the open category off the player's model when a lock popup
    // is left open.
    void restoreTriedOnItem();
    bool startJudgingIfCountdownEnded();
};
