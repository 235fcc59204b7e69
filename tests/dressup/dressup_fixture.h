/*
 * Describes a scene as JSON text and gives a gtest fixture that loads it into a fresh engine. The
 * JSON helpers nest into sceneText(), which load() hands to the scene loader; the engine takes the
 * roots, runs one frame, and the DressupScript is looked up. Tests then press buttons whose
 * onClick entries call the script, and read the outcome from objects found by path. Those paths
 * repeat names written in the JSON, so a renamed object has to change in both. SetUp() also
 * replaces process-wide preferences and reachability, which TearDown() puts back.
 */
#pragma once
// A small dress-up scene built in memory over the real sprites: 20 categories of three items
// each, a four-slot item strip, both lock popups, two particle objects and a tap countdown.
// Category 2 repeats its first item's sprite as its third item, so that a duplicate name
// shows up in the strip.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "dressup/dressup_script.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/engine.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "platform/system/reachability.h"
#include "platform/ui/widgets.h"

namespace dressup_testing {

using nlohmann::json;

// The position in this list is the category number that the tests open: 6 is dupatta, 9 is
// nosering. Its length has to match kCategories, because stemOf() indexes it unchecked.
inline const std::vector<std::string>& categoryStems() {
    static const std::vector<std::string> stems = {
        "skin",     "lehenga",    "saree",    "gown",    "hair",    "jewellery", "dupatta",
        "earrings", "maangtikka", "nosering", "bangles", "mehndi",  "footwear",  "backdrop",
        "bouquet",  "eyeshadow",  "bindi",    "lens",    "eyebrow", "lips"};
    return stems;
}
constexpr int kCategories = 20;
constexpr int kItems = 3;
// One more than kItems, so a category of three leaves slot 3 without an item; the countdown test
// taps that slot for a tap that matches nothing.
constexpr int kSlots = 4;

inline std::string thumb(const std::string& stem) {
    return "sprites/dressup/thumbs/" + stem + ".svg";
}
inline std::string worn(const std::string& stem) {
    return "sprites/dressup/worn/" + stem + ".svg";
}
// Items count from 0 but file numbers from 1: stemOf(6, 1) gives dupatta_02, while stemOf(2, 2)
// gives saree_01 instead of saree_03.
inline std::string stemOf(int category, int item) {
    if (category == 2 && item == 2) item = 0;  // the duplicate
    return categoryStems()[category] + "_0" + std::to_string(item + 1);
}

inline json renderer(int order, bool enabled = false) {
    return {{"type", "SpriteRenderer"}, {"sortingOrder", order}, {"enabled", enabled}};
}

// Both models are built here and differ in their root name alone, so one path pattern reaches
// either. Slots take sorting orders 0 to 19; the hands, visible from the start, and the hidden
// eyelids use 30 and 31, clear of that range.
inline json model(const std::string& name) {
    json children = json::array();
    for (int c = 0; c < kCategories; ++c) {
        children.push_back({{"name", "Slot" + std::to_string(c)}, {"components", {renderer(c)}}});
    }
    children.push_back(
        {{"name", "DefaultHair"},
         {"components",
          {{{"type", "SpriteRenderer"}, {"sprite", "sprites/model/default_hair.svg"}}}}});
    children.push_back({{"name", "Hands"}, {"components", {renderer(30, true)}}});
    children.push_back({{"name", "Eyelids"}, {"components", {renderer(31)}}});
    return {{"name", name}, {"children", children}};
}

inline json image(const std::string& sprite = "") {
    json c = {{"type", "Image"}};
    if (!sprite.empty()) c["sprite"] = sprite;
    return c;
}
inline json text(const std::string& t = "") {
    return {{"type", "Text"}, {"text", t}};
}

// The order of the children matters, since tests reach them by index: 0 is the thumbnail, 2 the ad
// badge, 3 the coin badge. The button sits on the thumbnail and passes the slot's index, while the
// frame that marks a selection is the image on the slot itself.
inline json itemSlot(int i) {
    return {{"name", "Slot" + std::to_string(i)},
            {"components", {image("sprites/dressup/ui/item_frame_unselected.svg")}},
            {"children",
             {{{"name", "Thumb"},
               {"components",
                {image(),
                 {{"type", "Button"},
                  {"onClick", {{{"op", "DressupScript.Dresses_fun"}, {"arg", i}}}}}}}},
              {{"name", "Deco"}},
              {{"name", "AdBadge"}, {"active", false}},
              {{"name", "CoinBadge"},
               {"active", false},
               {"children", {{{"name", "Price"}, {"components", {text()}}}}}}}}};
}

// Both popups start inactive, so finding one active means that a tap opened it. The price label is
// added after the icon and exists only in the coin popup.
inline json popup(const std::string& name, bool withPrice) {
    json buy = {{"name", "Buy"}, {"children", {{{"name", "Icon"}}}}};
    if (withPrice) buy["children"].push_back({{"name", "Price"}, {"components", {text()}}});
    return {
        {"name", name},
        {"active", false},
        {"children",
         {{{"name", "Panel"}},
          {{"name", "Title"}},
          buy,
          {{"name", "Frame"}, {"children", {{{"name", "Preview"}, {"components", {image()}}}}}}}}};
}

// The arrays run in parallel: entry j of the icons, worn sprites and prices describes the same
// item. With prices {0, 2, 150}, item 0 is free, item 1 opens the video popup and item 2 the
// purchase popup.
inline json categoryRecord(int c, const std::vector<int>& prices) {
    json icons = json::array(), worns = json::array();
    for (int j = 0; j < kItems; ++j) {
        icons.push_back(thumb(stemOf(c, j)));
        worns.push_back(worn(stemOf(c, j)));
    }
    return {{"name", categoryStems()[c]},
            {"itemsIcon", icons},
            {"items_obj", worns},
            {"price", prices},
            {"index", c},
            {"Ch1_item", "Stage/Player/Slot" + std::to_string(c)},
            {"Ch2_item", "Stage/Opponent/Slot" + std::to_string(c)}};
}

// Every category has prices {0, 2, 150}; category 5 shows no slots.
inline std::string sceneText() {
    json categories = json::array(), panels = json::array(), buttons = json::array();
    for (int c = 0; c < kCategories; ++c) {
        categories.push_back(categoryRecord(c, {0, 2, 150}));
        panels.push_back(c == 5 ? 0 : kItems);
        buttons.push_back(
            {{"name", "Cat" + std::to_string(c)},
             {"components",
              {image("sprites/dressup/ui/category_btn_unselected.svg"),
               {{"type", "Button"},
                {"onClick", {{{"op", "DressupScript.DressPanel_Creation"}, {"arg", c}}}}}}}});
    }
    // This layer follows another choice instead of a tap of its own: there is one worn sprite per
    // skin item, so skin item 1 brings hands_02.
    json hands = {{"name", "hands"},
                  {"itemsIcon", json::array()},
                  {"items_obj", {worn("hands_01"), worn("hands_02"), worn("hands_03")}},
                  {"Ch1_item", "Stage/Player/Hands"},
                  {"Ch2_item", "Stage/Opponent/Hands"}};
    json lids = {{"name", "lids"},
                 {"items_obj", {worn("eyelids_01"), worn("eyelids_02"), worn("eyelids_03")}},
                 {"Ch1_item", "Stage/Player/Eyelids"},
                 {"Ch2_item", "Stage/Opponent/Eyelids"}};
    json slots = json::array();
    for (int i = 0; i < kSlots; ++i) slots.push_back(itemSlot(i));
    // Components refer to objects by path from a root's name, so each path has to match the
    // nesting here. The countdown's total of 10 makes the tenth tap the first to trigger it.
    json scene = {
        {"name", "dressup fixture"},
        {"objects",
         {{{"name", "Stage"}, {"children", {model("Player"), model("Opponent")}}},
          {{"name", "Burst0"}, {"components", {{{"type", "ParticleSystem"}}}}},
          {{"name", "Burst1"}, {"components", {{{"type", "ParticleSystem"}}}}},
          {{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children",
            {{{"name", "Bar"}, {"children", buttons}},
             {{"name", "PanelBg"},
              {"components", {image()}},
              {"children",
               {{{"name", "Panel"},
                 {"children", {{{"name", "Container"}, {"children", slots}}}}}}}},
             {{"name", "Strip"},
              {"components", {{{"type", "ScrollView"}, {"content", "Canvas/PanelBg/Panel"}}}}},
             popup("Purchase", true),
             popup("Video", false),
             {{"name", "Preview"}},
             {{"name", "MakeupBtn"}, {"active", false}},
             {{"name", "AdPanel"}, {"active", false}}}}},
          {{"name", "Countdown"},
           {"components",
            {{{"type", "AdCountdownManager"},
              {"adCountdownPanel", "Canvas/AdPanel"},
              {"totalAdCount", 10}}}}},
          {{"name", "Controller"},
           {"components",
            {{{"type", "DressupScript"},
              {"Item_Array", categories},
              {"Item_Array1", {hands}},
              {"Item_Array2", {lids}},
              {"DpanelCreation", panels},
              {"items_particle", {"Burst0", "Burst1"}},
              {"DpanelArray", "Canvas/PanelBg/Panel"},
              {"selectBtn", "sprites/dressup/ui/category_btn_selected.svg"},
              {"unslectBtn", "sprites/dressup/ui/category_btn_unselected.svg"},
              {"itemunselct", "sprites/dressup/ui/item_frame_unselected.svg"},
              {"itemselect", "sprites/dressup/ui/item_frame_selected.svg"},
              {"ItemCategory_scroll", "Canvas/Strip"},
              {"PurchasePopup", "Canvas/Purchase"},
              {"VideoAdpopup", "Canvas/Video"},
              {"Preview_Btn", "Canvas/Preview"},
              {"makeupBtn", "Canvas/MakeupBtn"},
              {"defaultHair", "Stage/Player/DefaultHair"},
              {"closeEyeshdow",
               {worn("eyeshadow_01_closed"), worn("eyeshadow_02_closed"),
                worn("eyeshadow_03_closed")}},
              {"BG", "sprites/backgrounds/bg_stage_default.svg"},
              {"Lens", "sprites/model/lens_default.svg"},
              {"Eyebrow", "sprites/model/eyebrow_default.svg"},
              {"Lips", "sprites/model/lips_default.svg"}}}}}}}};
    return scene.dump();
}

// Tests that loop over cases call TearDown() and SetUp() by hand between them, so the pair has to
// work repeatedly within a single test.
class DressupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Scene 5 carries components of several folders (the coin shop, the pause popup's
        // settings panel, the comments): register them all, as the game does.
        app::registerGameComponents();
        store_ = platform::makeMemoryPreferenceStore();
        platform::setPreferences(store_.get());
        platform::log::setEchoToStderr(false);
        platform::log::clear();
        // Without a connection the ad countdown logs an error line, which countdownLogs() can
        // count.
        platform::overrideReachability(platform::Reachability::NotReachable);
        engine_ = std::make_unique<platform::Engine>(platform::EngineConfig{SHAADI_ASSETS, 7});
    }
    // The engine goes first, so components are destroyed while the preference store they may use
    // is still installed.
    void TearDown() override {
        engine_.reset();
        platform::overrideReachability(std::nullopt);
        platform::setPreferences(nullptr);
        platform::log::setEchoToStderr(true);
    }
    // Loads the fixture (or other scene text) and runs its first frame.
    void load(const std::string& text = sceneText()) {
        std::string error;
        auto roots = engine_->sceneLoader().buildFromText(text, "dressup fixture", &error);
        ASSERT_TRUE(roots) << error;
        for (auto& root : *roots) engine_->adoptRoot(std::move(root));
        engine_->step(1.0 / 60);
        script_ = engine_->findComponent<DressupScript>();
        ASSERT_NE(script_, nullptr);
    }

    // Finds inactive objects too, which lets tests look at closed popups. The check is an EXPECT
    // because gtest's ASSERT macros need a function returning void.
    platform::SceneObject& object(const std::string& path) {
        platform::SceneObject* o = engine_->findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    platform::SpriteRenderer& slot(const std::string& modelName, int c) {
        return *object("Stage/" + modelName + "/Slot" + std::to_string(c))
                    .getComponent<platform::SpriteRenderer>();
    }
    platform::SpriteRenderer& layer(const std::string& path) {
        return *object(path).getComponent<platform::SpriteRenderer>();
    }
    // A missing sprite becomes a readable word, so a failed comparison prints it instead of
    // dereferencing null.
    static std::string nameOf(const platform::Sprite* s) { return s ? s->name : "(none)"; }
    std::string buttonSprite(int c) {
        return nameOf(object("Canvas/Bar/Cat" + std::to_string(c))
                          .getComponent<platform::UiImage>()
                          ->sprite());
    }
    // Hides the free function of the same name inside the class: this one returns the live object,
    // the other its JSON.
    platform::SceneObject& itemSlot(int i) {
        return object("Canvas/PanelBg/Panel/Container/Slot" + std::to_string(i));
    }
    void openCategory(int c) {
        engine_->input().press(
            *object("Canvas/Bar/Cat" + std::to_string(c)).getComponent<platform::Button>());
    }
    // Goes through the input system instead of calling Dresses_fun() because the script works from
    // the current selection, which a press sets to the thumbnail's object.
    void tapItem(int i) {
        engine_->input().press(*itemSlot(i).child(0)->getComponent<platform::Button>());
    }

    std::unique_ptr<platform::PreferenceStore> store_;
    std::unique_ptr<platform::Engine> engine_;
    // Owned by the engine: null before load(), and no longer valid once TearDown() has run.
    DressupScript* script_ = nullptr;
};

}  // namespace dressup_testing
