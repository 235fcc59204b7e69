// A scene read ahead on another thread (while the loading scene shows) builds exactly as one
// read at the switch, and never stands in for a file that changed or a scene not asked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_components.h"
#include "core/game_constants.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/engine.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/system/log.h"
#include "platform/ui/widgets.h"
#include "scratch_dir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The built tree as text: names, activity, places, component types and the sprites drawn
// with their sizes.
void describe(const SceneObject& o, const std::string& indent, std::string& out) {
    const Vec3 p = o.localPosition();
    out += indent + o.name() + (o.ownActive() ? "" : " (off)") + " @" + std::to_string(p.x) + "," +
           std::to_string(p.y) + "\n";
    for (const auto& c : o.components()) {
        out += indent + "  " + std::string(c->typeName());
        const Sprite* sprite = nullptr;
        if (auto* image = dynamic_cast<const UiImage*>(c.get())) sprite = image->sprite();
        if (auto* renderer = dynamic_cast<const SpriteRenderer*>(c.get()))
            sprite = renderer->sprite;
        if (sprite) {
            out += " " + sprite->path + " " + std::to_string(sprite->width) + "x" +
                   std::to_string(sprite->height);
        }
        out += "\n";
    }
    for (const auto& child : o.children()) describe(*child, indent + "  ", out);
}

std::string builtScene(Engine& engine, int index) {
    auto roots = engine.sceneLoader().build(index);
    if (!roots) return "not built: " + engine.sceneLoader().lastError();
    std::string out;
    for (const auto& root : *roots) describe(*root, "", out);
    return out;
}

class ScenePrepareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app::registerGameComponents();
        log::setEchoToStderr(false);
        log::clear();
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "sprites");
        write("scenes/build.json", R"({"scenes": ["a.json", "b.json", "broken.json"]})");
        write("scenes/a.json", scene("A", "sprites/wide.svg"));
        write("scenes/b.json", scene("B", "sprites/tall.svg"));
        write("scenes/broken.json", R"({"objects": [{"name": "X", "bogus": 1}]})");
        write("sprites/wide.svg", R"(<svg width="40" height="10"></svg>)");
        write("sprites/tall.svg", R"(<svg viewBox="0 0 10 30"></svg>)");
    }
    static std::string scene(const std::string& name, const std::string& sprite) {
        return R"({"objects": [{"name": ")" + name +
               R"(", "rect": {"size": [100, 50]}, "components": [{"type": "Image", "sprite": ")" +
               sprite + R"("}], "children": [{"name": "Under", "active": false}]}]})";
    }
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel, std::ios::trunc) << text;
    }

    scratch::ScratchDir scratch_{"shaadi-prepare"};
    const fs::path root_ = scratch_.path();
};

TEST_F(ScenePrepareTest, EveryGameSceneBuildsTheSameReadAheadOrAtTheSwitch) {
    for (int index : {core::scene::kMainMenu, core::scene::kSelection, core::scene::kDressup,
                      core::scene::kMehndi, core::scene::kWeddingCake}) {
        SCOPED_TRACE(index);
        Engine atSwitch({.assetsDir = SHAADI_ASSETS});
        const std::string want = builtScene(atSwitch, index);
        ASSERT_EQ(want.find("not built"), std::string::npos) << want;
        Engine ahead({.assetsDir = SHAADI_ASSETS});
        ahead.prepareScene(index);
        EXPECT_EQ(builtScene(ahead, index), want);
    }
}

TEST_F(ScenePrepareTest, WhatWasReadAheadNeverStandsInForAnotherSceneOrAChangedFile) {
    Engine engine({.assetsDir = root_});
    // Another scene than the one prepared.
    engine.prepareScene(0);
    const std::string b = builtScene(engine, 1);
    EXPECT_NE(b.find("B @"), std::string::npos) << b;
    EXPECT_NE(b.find("sprites/tall.svg 10x30"), std::string::npos) << b;

    // The file rewritten after it was read ahead.
    engine.prepareScene(0);
    write("scenes/a.json", scene("Renamed", "sprites/wide.svg"));
    fs::last_write_time(root_ / "scenes/a.json",
                        fs::last_write_time(root_ / "scenes/a.json") + std::chrono::seconds(2));
    const std::string a = builtScene(engine, 0);
    EXPECT_NE(a.find("Renamed @"), std::string::npos) << a;
    EXPECT_NE(a.find("sprites/wide.svg 40x10"), std::string::npos) << a;

    // Bad data read ahead is reported as a build at the switch reports it.
    engine.prepareScene(2);
    EXPECT_EQ(builtScene(engine, 2),
              "not built: scenes/broken.json: /objects/0/bogus: unknown field 'bogus'");
    // A scene file gone since is the build's error, not a stale copy.
    engine.prepareScene(1);
    fs::remove(root_ / "scenes/b.json");
    EXPECT_EQ(builtScene(engine, 1),
              "not built: scenes/build.json: /scenes/1: missing asset 'scenes/b.json'");
}

TEST_F(ScenePrepareTest, ScenesReadEarlyAreTakenByTheirBuildAndSayTheirErrorsOnlyThere) {
    Engine engine({.assetsDir = root_});
    Engine atSwitch({.assetsDir = root_});
    SceneLoader& loader = engine.sceneLoader();
    loader.readEarly(0);
    loader.readEarly(2);
    // Reading another scene ahead meanwhile keeps the early ones.
    engine.prepareScene(1);
    EXPECT_EQ(builtScene(engine, 1), builtScene(atSwitch, 1));
    // The read ahead of a scene read early is that read.
    engine.prepareScene(0);
    EXPECT_EQ(builtScene(engine, 0), builtScene(atSwitch, 0));
    EXPECT_EQ(log::lineCount(), 0u);

    // The broken scene says nothing until its build, then its one line.
    EXPECT_EQ(builtScene(engine, 2),
              "not built: scenes/broken.json: /objects/0/bogus: unknown field 'bogus'");
    ASSERT_EQ(log::lineCount(), 1u);
    EXPECT_EQ(log::lines()[0].text, "scenes/broken.json: /objects/0/bogus: unknown field 'bogus'");
}

TEST_F(ScenePrepareTest, AFragmentKeptFromAnEarlierBuildIsReadAgainOnceItChanges) {
    fs::create_directories(root_ / "scenes/fragments");
    write("scenes/build.json", R"({"scenes": ["with.json"]})");
    write("scenes/with.json", R"({"objects": [{"include": "fragments/part.json"}]})");
    write("scenes/fragments/part.json", R"({"name": "First"})");
    Engine engine({.assetsDir = root_});
    EXPECT_EQ(builtScene(engine, 0), "First @0.000000,0.000000\n");
    // Rewritten at once: the same time of change, as a coarse clock gives, but another size.
    const auto changed = fs::last_write_time(root_ / "scenes/fragments/part.json");
    write("scenes/fragments/part.json", R"({"name": "Second"})");
    fs::last_write_time(root_ / "scenes/fragments/part.json", changed);
    EXPECT_EQ(builtScene(engine, 0), "Second @0.000000,0.000000\n");
    // Broken since: the build says so rather than building the copy it kept.
    write("scenes/fragments/part.json", "{");
    EXPECT_EQ(builtScene(engine, 0),
              "not built: scenes/with.json: /objects/0/include: scenes/fragments/part.json is "
              "not valid JSON");
}

}  // namespace
