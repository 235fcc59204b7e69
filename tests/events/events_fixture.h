/*
 * Small JSON builders make the pieces of a scene, sceneText joins them, and EventTest::load turns
 * the text into live objects, runs the first frame and finds the EventScreen. Tests then act
 * through button presses and stepped time, and read the result back from objects, stored coins and
 * the log. Child order is part of the contract, because tests reach badges, prices and layers by
 * child index. SetUp installs process-wide services and a theme that TearDown takes away again, so
 * load must come between the two.
 */
#pragma once
// A small event scene built in memory over the real sprites: six categories of three items
// (free, ad-locked, 150 coins), a four-slot item strip, one subject slot per category with an
// inner layer, both lock popups, the coin shop with two packs, the completion and reward popups, a
// coin-fly effect and a tap countdown, beside a live ad manager on the simulated network.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/ad_countdown_manager.h"
#include "ads/ads_manager.h"
#include "app/game_components.h"
#include "core/game_manager.h"
#include "events/event_screen.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/engine.h"
#include "platform/services/adnet/mobile_ads.h"
#include "platform/services/analytics/analytics.h"
#include "platform/sprites/item_fly.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "platform/system/reachability.h"

namespace events_testing {

using nlohmann::json;
namespace net = platform::adnet;

constexpr int kCategories = 6;
constexpr int kItems = 3;
// One slot more than there are items, so opening a category always has a slot left to hide or none
// to show.
constexpr int kSlots = 4;
constexpr int kCoinPrice = 150;

// Categories count from 0 in the order of this table, while the item number in the name starts at
// 1: stemOf(2, 1) is "saree_02". The category must be 0 to 5.
inline std::string stemOf(int category, int item) {
    static const char* names[] = {"skin", "lehenga", "saree", "gown", "hair", "jewellery"};
    return std::string(names[category]) + "_0" + std::to_string(item + 1);
}
// Thumbnail and worn picture share one stem in two folders, and the screen pairs them by that
// name.
inline std::string thumb(int c, int j) {
    return "sprites/dressup/thumbs/" + stemOf(c, j) + ".svg";
}
inline std::string worn(int c, int j) {
    return "sprites/dressup/worn/" + stemOf(c, j) + ".svg";
}

// Without a sprite the key is left out altogether, so the widget starts with none set.
inline json image(const std::string& sprite = "") {
    json c = {{"type", "Image"}};
    if (!sprite.empty()) c["sprite"] = sprite;
    return c;
}
inline json text(const std::string& t = "") {
    return {{"type", "Text"}, {"text", t}};
}
// nlohmann turns a brace list of pairs that begin with strings into an object and other lists into
// an array. The braces therefore matter: onClick is an array holding one object, and dropping a
// pair would change its shape.
inline json button(const std::string& op) {
    return {{"type", "Button"}, {"onClick", {{{"op", "EventScreen." + op}}}}};
}
inline json labelled(const std::string& name, const std::string& t = "0") {
    return {{"name", name}, {"components", {text(t)}}};
}
// op is given without its prefix, which button adds: "CloseBtn" becomes "EventScreen.CloseBtn".
inline json pressable(const std::string& name, const std::string& op,
                      json children = json::array()) {
    return {{"name", name}, {"components", {image(), button(op)}}, {"children", children}};
}

// The button sits on the thumbnail, child 0, not on the slot, and hands over the slot's number i.
// Tests rely on the order of the children: 1 is the decoration, 2 the ad badge, 3 the coin badge
// with its price as child 0. Both badges start hidden, so one that shows was switched on by the
// screen.
inline json itemSlot(int i) {
    return {{"name", "Slot" + std::to_string(i)},
            {"components", {image("sprites/dressup/ui/item_frame_unselected.svg")}},
            {"children",
             {{{"name", "Thumb"},
               {"components",
                {image(),
                 {{"type", "Button"},
                  {"onClick", {{{"op", "EventScreen.Dresses_fun"}, {"arg", i}}}}}}}},
              {{"name", "Deco"}},
              {{"name", "AdBadge"}, {"active", false}},
              {{"name", "CoinBadge"}, {"active", false}, {"children", {labelled("Price")}}}}}};
}

// A coin pack of the shop: its button, a caption and (child 2) the number it credits.
inline json packRow(const std::string& name, const std::string& op, const std::string& coins) {
    // The caption has to stay between button and number to keep the number at child 2.
    return {{"name", name},
            {"children",
             {pressable("Buy", op), labelled("Caption", "coins"), labelled("Coins", coins)}}};
}

// Children: 0 panel, 1 title, 2 the main button (child 1 the price on the purchase popup),
// 3 the preview frame, then the close buttons.
inline json lockPopup(const std::string& name, const std::string& op) {
    json main = pressable("Main", op, {{{"name", "Label"}}});
    // Appended after Label, the price becomes child 1 of the main button. The video popup has no
    // price, so its button keeps the single child.
    if (op == "BuyCash_item") main["children"].push_back(labelled("Price"));
    return {{"name", name},
            {"active", false},
            {"children",
             {{{"name", "Panel"}},
              {{"name", "Title"}},
              main,
              {{"name", "Frame"}, {"children", {{{"name", "Preview"}, {"components", {image()}}}}}},
              pressable("Close", "CloseBtn"),
              pressable("Later", "PurchasePopupClose")}}};
}

// Subject slot c, with the inner layer the cake's tiers use; category 0's starts at scale 0
// so that the start-up grows it in.
inline json subjectSlot(int c) {
    // Both renderers start disabled, so an enabled one shows that an item was applied. The inner
    // layer's 0.63 is the size the cake cases expect to find.
    json slot = {{"name", "Slot" + std::to_string(c)},
                 {"components", {{{"type", "SpriteRenderer"}, {"enabled", false}}}},
                 {"children",
                  {{{"name", "Inner"},
                    {"scale", {0.63, 0.63, 1}},
                    {"components", {{{"type", "SpriteRenderer"}, {"enabled", false}}}}}}}};
    if (c == 0) slot["scale"] = {0, 0, 0};
    return slot;
}

inline std::string sceneText() {
    json categories = json::array(), panels = json::array(), buttons = json::array(),
         subject = json::array();
    // One index ties everything together: entry c of Item_Array, its slot count, the button that
    // passes c and the subject slot named after c. Adding a category means extending them all, and
    // the name table too.
    for (int c = 0; c < kCategories; ++c) {
        json icons = json::array(), worns = json::array();
        for (int j = 0; j < kItems; ++j) {
            icons.push_back(thumb(c, j));
            worns.push_back(worn(c, j));
        }
        categories.push_back({{"name", stemOf(c, 0)},
                              {"itemsIcon", icons},
                              {"items_obj", worns},
                              {"price", {0, 2, kCoinPrice}},
                              {"Ch1_item", "Subject/Slot" + std::to_string(c)}});
        // Category 5 has three items but a slot count of 0, which gives the tests a category that
        // shows no slots.
        panels.push_back(c == 5 ? 0 : kItems);
        buttons.push_back(
            {{"name", "Cat" + std::to_string(c)},
             {"components",
              {image("sprites/dressup/ui/category_btn_unselected.svg"),
               {{"type", "Button"},
                {"onClick", {{{"op", "EventScreen.DressPanel_Creation"}, {"arg", c}}}}}}}});
        subject.push_back(subjectSlot(c));
    }
    json slots = json::array();
    for (int i = 0; i < kSlots; ++i) slots.push_back(itemSlot(i));
    // The drawn amount sits at Win/Amount/Value: Win is child 2 of the popup, Amount child 1 of
    // Win.
    auto reward = [] {
        json amount = {{"name", "Amount"}, {"children", {labelled("Value")}}};
        return json{{"name", "Reward"},
                    {"active", false},
                    {"children",
                     {{{"name", "Panel"}},
                      {{"name", "Title"}},
                      {{"name", "Win"}, {"children", {labelled("Caption", "You won"), amount}}},
                      pressable("Claim", "Claim")}}};
    };
    // The order here is fixed by index lookups: Items is child 0 of Canvas, and Preview is child 3
    // of Items. The bar's content is 1000 high in a view of 400, which leaves 600 to scroll;
    // without that the start-up scroll would have nowhere to go. The controller's fields name
    // their objects by path, so renaming an object means changing its path there too.
    json scene = {
        {"name", "event fixture"},
        {"objects",
         {{{"name", "Ads"},
           {"components",
            {{{"type", "AdsManager"},
              {"raiseAdEventsOnMainThread", true},
              {"ids",
               {{"appOpen", "sim-test/app-open"},
                {"banner", "sim-test/banner"},
                {"mrec", "sim-test/banner"},
                {"inter", "sim-test/interstitial"},
                {"rewarded", "sim-test/rewarded"},
                {"rewardedInter", "sim-test/rewarded-interstitial"}}}}}}},
          {{"name", "Subject"}, {"children", subject}},
          {{"name", "Sparkle"}, {"components", {{{"type", "ParticleSystem"}}}}},
          {{"name", "Coinpos"}, {"position", {0, -1, 0}}},
          {{"name", "Coinpos1"}, {"position", {0, 1, 0}}},
          {{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children",
            {{{"name", "Items"},
              {"children",
               {{{"name", "Bar"},
                 {"rect", {{"size", {150, 400}}}},
                 {"components", {{{"type", "ScrollView"}, {"content", "./Buttons"}}}},
                 {"children",
                  {{{"name", "Buttons"},
                    {"rect", {{"size", {150, 1000}}}},
                    {"children", buttons}}}}},
                {{"name", "PanelBg"},
                 {"components", {image()}},
                 {"children",
                  {{{"name", "Panel"},
                    {"children", {{{"name", "Container"}, {"children", slots}}}}}}}},
                {{"name", "Strip"},
                 {"components",
                  {{{"type", "ScrollView"}, {"content", "Canvas/Items/PanelBg/Panel"}}}}},
                pressable("Preview", "Preview_fun")}}},
             {{"name", "MainCoinBar"}, {"children", {labelled("Amount", "")}}},
             pressable("Add", "AddBtn"),
             pressable("Home", "Home_fun"),
             pressable("Replay", "ReplayBtn"),
             lockPopup("Purchase", "BuyCash_item"),
             lockPopup("Video", "ShowRewardedAd"),
             {{"name", "Store"},
              {"active", false},
              {"children",
               {pressable("Watch", "GetCoins"), pressable("Cancel", "Cancel"),
                pressable("Close", "Shop_close"), packRow("Pack", "PurchaseCoins", "250"),
                packRow("AdPack", "PurchasecoinsByAd", "50")}}},
             {{"name", "Complete"},
              {"active", false},
              {"children", {pressable("Submit", "Submit_btn"), pressable("Back", "Backfun")}}},
             reward(),
             {{"name", "AdPanel"}, {"active", false}},
             {{"name", "Fly"},
              {"components",
               {{{"type", "ItemFlyEffect"},
                 {"targets",
                  {{{"item", "Coin"}, {"widget", "Canvas/MainCoinBar"}},
                   {{"item", "Coins"}, {"widget", "Canvas/MainCoinBar"}}}}}}}}}}},
          {{"name", "Countdown"},
           {"components",
            {{{"type", "AdCountdownManager"},
              {"adCountdownPanel", "Canvas/AdPanel"},
              {"totalAdCount", 10}}}}},
          {{"name", "Controller"},
           {"components",
            {{{"type", "EventScreen"},
              {"Item_Array", categories},
              {"DpanelCreation", panels},
              {"items_particle", "Sparkle"},
              {"DpanelArray", "Canvas/Items/PanelBg/Panel"},
              {"selectBtn", "sprites/dressup/ui/category_btn_selected.svg"},
              {"unslectBtn", "sprites/dressup/ui/category_btn_unselected.svg"},
              {"itemunselct", "sprites/dressup/ui/item_frame_unselected.svg"},
              {"itemselect", "sprites/dressup/ui/item_frame_selected.svg"},
              {"ItemCategory_scroll", "Canvas/Items/Strip"},
              {"DbuttonScroll", "Canvas/Items/Bar"},
              {"PurchasePopup", "Canvas/Purchase"},
              {"VideoAdpopup", "Canvas/Video"},
              {"CoinsBar", "Canvas/MainCoinBar"},
              {"Preview_Btn", "Canvas/Items/Preview"},
              {"Store", "Canvas/Store"},
              {"rewarPopup", "Canvas/Reward"},
              {"Coinpos", "Coinpos"},
              {"coinpos1", "Coinpos1"},
              {"ItemContentCanvas", "Canvas/Items"},
              {"completepopup", "Canvas/Complete"}}}}}}}};
    // Returned as text because load takes text, which also lets a test pass a scene of its own.
    return scene.dump();
}

// Some tests call TearDown and SetUp themselves to start a new case, so both have to work several
// times within one test.
class EventTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app::registerGameComponents();
        net::resetForTesting();
        platform::analytics::resetForTesting();
        // Set after the reset, so that the settings apply to the fresh network.
        net::setSettings(net::instantSettings());
        store_ = platform::makeMemoryPreferenceStore();
        // The platform receives only a raw pointer; store_ stays the owner and must live as long
        // as the pointer is installed.
        platform::setPreferences(store_.get());
        platform::log::setEchoToStderr(false);
        platform::log::clear();
        platform::overrideReachability(platform::Reachability::ReachableViaLocalAreaNetwork);
        // The default theme. A test that needs another word sets it after this and before load.
        GameManager::Instance().themeName = "Mehndi";
        engine_ = std::make_unique<platform::Engine>(platform::EngineConfig{SHAADI_ASSETS, 7});
        // Network callbacks are delivered here, at the start of a frame and at the engine's time,
        // so they never arrive halfway through a test's own checks.
        engine_->addFrameStartHook([](double now) { net::pumpMainThread(now); });
    }
    void TearDown() override {
        // The engine goes first, while the preferences and the network its components use are
        // still there. The preference pointer is cleared before the store can be replaced or
        // freed.
        engine_.reset();
        net::resetForTesting();
        GameManager::Instance().themeName.reset();
        platform::overrideReachability(std::nullopt);
        platform::setPreferences(nullptr);
        platform::log::setEchoToStderr(true);
    }

    // Loads the fixture with its ad manager set up, and runs its first frame.
    void load(const std::string& text = sceneText()) {
        // A failed ASSERT in here leaves only load, not the test. The loader's error text is added
        // to the failure message.
        std::string error;
        auto roots = engine_->sceneLoader().buildFromText(text, "event fixture", &error);
        ASSERT_TRUE(roots) << error;
        for (auto& root : *roots) engine_->adoptRoot(std::move(root));
        // The objects' starts run in this frame, ahead of the ad manager's setup below.
        frame();
        screen_ = engine_->findComponent<EventScreen>();
        ASSERT_NE(screen_, nullptr);
        // Skipped when a test's scene has no ad manager. The frame that follows delivers what the
        // setup has queued.
        if (AdsManager* ads = AdsManager::instance.get()) ads->InitializeSDK();
        frame();
    }

    // One frame of 1/64 s, with the network's worker caught up, so game time sums exactly.
    void frame() {
        // 1/64 is a power of two, so adding it up gives no rounding error. The worker is drained
        // after the step, so what it finishes is handed over by the next frame's hook, not by this
        // one.
        engine_->step(1.0 / 64);
        net::drainWorkerForTesting();
    }
    void advance(double seconds) {
        // Time is rounded to whole frames: advance(1.1) is 70.4 and runs 70 frames, or 1.094 s.
        // Several short calls may therefore differ slightly from one long call.
        for (long i = std::lround(seconds * 64); i > 0; --i) frame();
    }

    platform::SceneObject& object(const std::string& path) {
        platform::SceneObject* o = engine_->findPath(path);
        // Puts the path in the output before the dereference; the object has to exist.
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    platform::SceneObject& subjectSlot(int c) { return object("Subject/Slot" + std::to_string(c)); }
    platform::SpriteRenderer& subject(int c) {
        return *subjectSlot(c).getComponent<platform::SpriteRenderer>();
    }
    platform::SpriteRenderer& inner(int c) {
        return *subjectSlot(c).child(0)->getComponent<platform::SpriteRenderer>();
    }
    // Gives a null sprite a name, so a comparison with a stem fails readably.
    static std::string nameOf(const platform::Sprite* s) { return s ? s->name : "(none)"; }
    platform::SceneObject& itemSlot(int i) {
        return object("Canvas/Items/PanelBg/Panel/Container/Slot" + std::to_string(i));
    }
    platform::SceneObject& popup(const std::string& name) {
        return *object("Canvas").child(index(name));
    }
    // Looks at the popup's own flag, whether or not its parents are active.
    bool shown(const std::string& canvasChild) { return popup(canvasChild).ownActive(); }

    // The widget itself must carry the Button. The press goes through the engine's input, so the
    // operations listed in the scene text are run, not called directly.
    void press(platform::SceneObject& widget) {
        engine_->input().press(*widget.getComponent<platform::Button>());
    }
    void press(const std::string& path) { press(object(path)); }
    void openCategory(int c) { press("Canvas/Items/Bar/Buttons/Cat" + std::to_string(c)); }
    void tapItem(int i) { press(*itemSlot(i).child(0)); }

    // Reads the stored balance and not the bar, since the two can differ for a while, as during a
    // claim.
    int coins() { return platform::preferences().getInt("GameCoins"); }
    void setCoins(int n) { platform::preferences().setInt("GameCoins", n); }
    std::string coinBar() {
        return object("Canvas/MainCoinBar/Amount").getComponent<platform::TextLabel>()->text;
    }
    static int logCount(const std::string& text) {
        int n = 0;
        // Counts lines whose whole text is equal, not lines that merely contain it.
        for (const platform::LogLine& line : platform::log::lines()) n += line.text == text;
        return n;
    }

    // Declared before the engine, so the store is destroyed after it even if TearDown did not run.
    std::unique_ptr<platform::PreferenceStore> store_;
    std::unique_ptr<platform::Engine> engine_;
    // Owned by the scene. Null until load finds it, and not to be used after TearDown has dropped
    // the engine.
    EventScreen* screen_ = nullptr;

  private:
    size_t index(const std::string& name) {
        platform::SceneObject& canvas = object("Canvas");
        for (size_t i = 0; i < canvas.childCount(); ++i) {
            if (canvas.child(i)->name() == name) return i;
        }
        // A missing name fails the test but still returns 0, so the caller gets a real child and
        // the test can go on.
        ADD_FAILURE() << "no canvas child " << name;
        return 0;
    }
};

}  // namespace events_testing
