/*
 * Builds a scene with makeup controls as JSON text and drives it by pressing its buttons through
 * the engine's input. makeupSceneText() parses the dress-up scene, patches its stage, canvas and
 * controller by name, appends new root objects and dumps the result. MakeupTest loads that text,
 * keeps a pointer to the makeup component and reads results back from the scene objects. Builders
 * and accessors share no constants for object names, so a renamed or reordered child must be
 * changed in both. The scene accessors need loadMakeup() to have run first.
 */
#pragma once
// The dress-up fixture grown by what makeup mode and submission need: a makeup bar of three
// categories over a four-slot makeup strip with its purchase popup, face slots on both models,
// the stage "Bg", both contents and mode buttons, and the submit, complete and reward popups.
//
// Makeup category 0 holds four lipsticks priced {0, 0, 50, 120}; category 1 shows no slots;
// category 2 holds three blushes, all free.
#include <set>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "dressup/makeup_script.h"
#include "dressup_fixture.h"
#include "platform/services/analytics/analytics.h"

namespace dressup_testing {

// Category 0 has one lipstick for each of these slots, so its panel fills the strip completely.
constexpr int kMakeupSlots = 4;
// Simulated seconds per engine step; 60 steps make one second, whatever the real clock does.
constexpr double kFrame = 1.0 / 60;

// Item numbers are zero-based but file names count from one: category 2, item 1 gives "blush_02".
// Category 1 shares the lipstick names with category 0. The zero is part of the literal, so the
// two-digit form holds only up to item 8.
inline std::string makeupStem(int category, int item) {
    return (category == 2 ? "blush_0" : "lipstick_0") + std::to_string(item + 1);
}

// Thumbnail and worn sprite of one item share a stem and differ only in folder, which lets tests
// compare slots and faces by the same name. Nothing ties the length of `prices` to `items`;
// callers pass one price per item.
inline json makeupCategory(int c, int items, const std::vector<int>& prices) {
    json icons = json::array(), worns = json::array();
    for (int j = 0; j < items; ++j) {
        icons.push_back("sprites/makeup/thumbs/" + makeupStem(c, j) + ".svg");
        worns.push_back("sprites/makeup/worn/" + makeupStem(c, j) + ".svg");
    }
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, so
    // this returns an object, not an array of pairs.
    return {{"Name", "makeup " + std::to_string(c)},
            {"makeupItems_Icons", icons},
            {"makeupItems_obj", worns},
            {"Price", prices},
            {"index", c},
            {"Makeupitem1", "Stage/Player/Face" + std::to_string(c)},
            {"Makeupitem2", "Stage/Opponent/Face" + std::to_string(c)}};
}

// The order of children matters: the fixture's accessors take the marker as child 0, the badge as
// child 1 and the price label as the badge's child 0. The button passes its own slot index, which
// ties the pressed slot to the item.
inline json makeupSlot(int i) {
    return {
        {"name", "MSlot" + std::to_string(i)},
        {"components",
         {image(),
          {{"type", "Button"}, {"onClick", {{{"op", "Makeup_script.Makeup_fun"}, {"arg", i}}}}}}},
        {"children",
         {{{"name", "Marker"}, {"components", {image()}}},
          {{"name", "Badge"},
           {"active", false},
           {"children", {{{"name", "Price"}, {"components", {text()}}}}}}}}};
}

// The purchase popup of the dress-up fixture, its buy button bound to the makeup purchase.
inline json makeupPopup() {
    // The third child is picked by position and its whole component list is replaced, so
    // reordering the children in popup() would bind the purchase to another node.
    json p = popup("MPopup", true);
    p["children"][2]["components"] = {
        {{"type", "Button"}, {"onClick", {{{"op", "Makeup_script.BuyMakeup_item"}}}}}};
    return p;
}

// The extra brace level around the panel makes "children" an array holding one object; with one
// level fewer it would turn into a plain object.
inline json panelPopup(const std::string& name) {
    return {{"name", name}, {"active", false}, {"children", {{{"name", "Panel"}}}}};
}

inline std::string makeupSceneText() {
    json scene = json::parse(sceneText());
    // Held by reference, so the edits below land in `scene` and show up in the final dump.
    json& objects = scene["objects"];
    for (json& o : objects) {
        if (o["name"] == "Stage") {
            // Each child of the stage counts as a model and gets Face0 to Face2, the paths that
            // makeupCategory() writes for Player and Opponent.
            for (json& model : o["children"]) {
                for (int c = 0; c < 3; ++c) {
                    model["children"].push_back(
                        {{"name", "Face" + std::to_string(c)}, {"components", {renderer(40 + c)}}});
                }
            }
        }
        if (o["name"] == "Canvas") {
            json buttons = json::array(), slots = json::array();
            for (int c = 0; c < 3; ++c) {
                // The buttons start with the unselected sprite, so a test that finds the selected
                // one knows the script has changed it.
                buttons.push_back(
                    {{"name", "MCat" + std::to_string(c)},
                     {"components",
                      {image("sprites/dressup/ui/category_btn_unselected.svg"),
                       {{"type", "Button"},
                        {"onClick",
                         {{{"op", "Makeup_script.MakeupPanel_Creation"}, {"arg", c}}}}}}}});
            }
            for (int i = 0; i < kMakeupSlots; ++i) slots.push_back(makeupSlot(i));
            json& ui = o["children"];
            ui.push_back({{"name", "Dressup_Content"}});
            // Starts inactive, so loadMakeup() has to switch it on. The slots sit one level
            // deeper, under Container, and the accessor's path includes that level.
            ui.push_back(
                {{"name", "Makeup_Content"},
                 {"active", false},
                 {"children",
                  {{{"name", "MakeupBar"}, {"children", buttons}},
                   {{"name", "MPanel"},
                    {"children", {{{"name", "Container"}, {"children", slots}}}}},
                   {{"name", "MStrip"},
                    {"components",
                     {{{"type", "ScrollView"}, {"content", "Canvas/Makeup_Content/MPanel"}}}}},
                   makeupPopup()}}});
            ui.push_back({{"name", "DressupBtn"}, {"active", false}});
            ui.push_back({{"name", "Items"}});
            ui.push_back({{"name", "Store"}, {"active", false}});
            // The purchase test reads this label to see that the shown balance follows the spent
            // coins.
            ui.push_back({{"name", "CoinBar"},
                          {"children", {{{"name", "Amount"}, {"components", {text()}}}}}});
            ui.push_back(panelPopup("Submit"));
            ui.push_back(panelPopup("Complete"));
            ui.push_back(panelPopup("Timer"));
            ui.push_back(
                {{"name", "Reward"},
                 {"active", false},
                 {"children",
                  {{{"name", "Panel"}},
                   {{"name", "Glow"}},
                   {{"name", "Win"},
                    {"children",
                     {{{"name", "Caption"}},
                      {{"name", "Amount"},
                       {"children", {{{"name", "Value"}, {"components", {text("0")}}}}}}}}}}}});
            ui.push_back({{"name", "Comments"},
                          {"components",
                           {{{"type", "Animation"},
                             {"clips",
                              {{{"name", "comments"},
                                {"keys",
                                 {{{"time", 0}, {"scale", {0, 0, 1}}},
                                  {{"time", 1}, {"scale", {1, 1, 1}}}}}}}}}}}});
        }
        if (o["name"] == "Controller") {
            // The dress-up script is expected to be the controller's first component; the
            // references below go into whichever component stands there. Their values are paths to
            // the objects added above, so both must be renamed together.
            json& c = o["components"][0];
            c["Makeup_Content"] = "Canvas/Makeup_Content";
            c["Dressup_Content"] = "Canvas/Dressup_Content";
            c["MbuttonScroll"] = "Canvas/Makeup_Content/MStrip";
            c["DbuttonScroll"] = "Canvas/Strip";
            c["dressupBtn"] = "Canvas/DressupBtn";
            c["ItemContentCanvas"] = "Canvas/Items";
            c["Store"] = "Canvas/Store";
            c["CoinsBar"] = "Canvas/CoinBar";
            c["submitPopup"] = "Canvas/Submit";
            c["completepopup"] = "Canvas/Complete";
            c["timerPopup"] = "Canvas/Timer";
            c["rewarPopup"] = "Canvas/Reward";
            c["comments"] = "Canvas/Comments";
            c["Character"] = "Stage/Player";
        }
    }
    // New roots are appended only after the loop, since growing the array while iterating over it
    // could invalidate the iterators and `o`.
    objects.push_back(
        {{"name", "Bg"}, {"children", {{{"name", "Light"}, {"components", {renderer(0)}}}}}});
    objects.push_back(
        {{"name", "FireworkPurpleCluster"}, {"components", {{{"type", "ParticleSystem"}}}}});
    // MpanelCreation gives the slots shown per category: four, none and three. Category 1 has two
    // items all the same, which separates "no slots" from "no items". The "dressup" entry links
    // this script to the controller patched above.
    objects.push_back({{"name", "Makeup"},
                       {"components",
                        {{{"type", "Makeup_script"},
                          {"MItem_Array",
                           {makeupCategory(0, 4, {0, 0, 50, 120}), makeupCategory(1, 2, {0, 0}),
                            makeupCategory(2, 3, {0, 0, 0})}},
                          {"MpanelCreation", {4, 0, 3}},
                          {"MpanelArray", "Canvas/Makeup_Content/MPanel"},
                          {"FinishParticle", "Burst1"},
                          {"PurchasePopup", "Canvas/Makeup_Content/MPopup"},
                          {"MakeupScroll", "Canvas/Makeup_Content/MStrip"},
                          {"dressup", "Controller"},
                          {"selectBtn", "sprites/dressup/ui/category_btn_selected.svg"},
                          {"unslectBtn", "sprites/dressup/ui/category_btn_unselected.svg"}}}}});
    return scene.dump();
}

// Some tests call TearDown() and SetUp() themselves to get a fresh state for each case of a table,
// so both must stand being run repeatedly within one test.
class MakeupTest : public DressupTest {
  protected:
    void SetUp() override {
        DressupTest::SetUp();
        platform::analytics::resetForTesting();
        // GameManager is a singleton that outlives the test, so a theme left by an earlier one
        // would carry over.
        GameManager::Instance().themeName.reset();
    }
    void TearDown() override {
        GameManager::Instance().themeName.reset();
        DressupTest::TearDown();
    }
    // Records and coins that a test needs are set before this call. The assertion leaves only this
    // helper, not the calling test, which would go on with a null makeup_.
    void loadMakeup() {
        load(makeupSceneText());
        makeup_ = engine_->findComponent<Makeup_script>();
        ASSERT_NE(makeup_, nullptr);
        // Makeup mode, as its button would show it.
        object("Canvas/Makeup_Content").setActive(true);
    }
    void runFor(double seconds) {
        // The loop below stops a hair early because summed frame times are inexact: if 60 steps
        // reach 0.9999999999 instead of 1, the tolerance prevents a 61st.
        const double until = engine_->time() + seconds;
        while (engine_->time() < until - 1e-9) engine_->step(kFrame);
    }
    void press(const std::string& path) {
        // Going through the input runs the button's bound onClick operation, so the binding in the
        // JSON is tested too. The path must name an object with a Button, as the result is
        // dereferenced unchecked.
        engine_->input().press(*object(path).getComponent<platform::Button>());
    }
    void openMakeup(int c) { press("Canvas/Makeup_Content/MakeupBar/MCat" + std::to_string(c)); }
    // Inside the class this hides the free makeupSlot() that builds the JSON; the scene builder,
    // being outside, still gets that one.
    platform::SceneObject& makeupSlot(int i) {
        return object("Canvas/Makeup_Content/MPanel/Container/MSlot" + std::to_string(i));
    }
    void tapMakeup(int i) {
        engine_->input().press(*makeupSlot(i).getComponent<platform::Button>());
    }
    platform::SpriteRenderer& face(const std::string& modelName, int c) {
        return layer("Stage/" + modelName + "/Face" + std::to_string(c));
    }
    platform::SceneObject& badge(int i) { return *makeupSlot(i).child(1); }
    std::string badgeText(int i) {
        return badge(i).child(0)->getComponent<platform::TextLabel>()->text;
    }
    // The marker is shown by enabling its image, not by activating its object, so active() would
    // not reveal it.
    bool markerOn(int i) {
        return makeupSlot(i).child(0)->getComponent<platform::UiImage>()->enabled();
    }
    std::string makeupButtonSprite(int c) {
        return nameOf(object("Canvas/Makeup_Content/MakeupBar/MCat" + std::to_string(c))
                          .getComponent<platform::UiImage>()
                          ->sprite());
    }
    // Hides the fixture's free text() builder within the class.
    std::string text(const std::string& path) {
        return object(path).getComponent<platform::TextLabel>()->text;
    }
    bool active(const std::string& path) { return object(path).ownActive(); }

    // Null until loadMakeup() finds the component. After a TearDown() in mid-test it must be
    // fetched again by another loadMakeup().
    Makeup_script* makeup_ = nullptr;
};

}  // namespace dressup_testing
