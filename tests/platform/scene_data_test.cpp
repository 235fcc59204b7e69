/*
 * Builds scenes from JSON text and checks either the exact error line or the objects that come
 * out. The text goes through the engine's scene loader, and only a scene that loads whole is
 * handed to the engine, where the tests find its objects by path. Error tests compare complete
 * lines, so the file name, the pointer and the wording are all part of what is fixed here. The
 * layout test loads a scene of the fixture instead, and the nesting test writes its own fragments
 * and reads them with a separate engine.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine_fixture.h"
#include "platform/data/scene_loader.h"
#include "platform/ui/layout.h"

using namespace platform;

class SceneDataTest : public testing_support::EngineTest {
  protected:
    // A fresh engine for each test, as gtest builds the fixture anew. Within one test, the roots
    // of successive builds gather in it.
    Engine engine{fixtureConfig()};
    // Returns the loader's error, or an empty string when the scene was built, so successful
    // builds are checked against "". The file name only labels the messages: the text itself comes
    // from memory.
    std::string build(const std::string& text) {
        std::string error;
        auto roots = engine.sceneLoader().buildFromText(text, "scenes/test.json", &error);
        if (roots) {
            // Adopting moves each root into the engine, and findPath sees the objects only after
            // that.
            for (auto& r : *roots) engine.adoptRoot(std::move(r));
        }
        return error;
    }
};

TEST_F(SceneDataTest, ErrorsNameTheFileThePointerAndWhatIsWrong) {
    struct Case {
        const char* scene;
        const char* line;
    };
    // Each scene has one fault, and the pointer leads to it with indexes counted from 0: color/2
    // is the third element, "red". Object paths and operation names are checked while building,
    // not when first used. The last text is 13 bytes long, so its error sits at byte 14, just past
    // the end, where objects/0 would have begun.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scenes/test.json: /objects/0/components/0/type: unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "txet": "x"}]}]})",
         "scenes/test.json: /objects/0/components/0/txet: unknown field 'txet'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "fontSize": "big"}]}]})",
         "scenes/test.json: /objects/0/components/0/fontSize: expected a number"},
        // A value inside an array or a vector is pointed at by its index.
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "color": [1, 0, "red"]}]}]})",
         "scenes/test.json: /objects/0/components/0/color/2: expected a number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "color": "#12"}]}]})",
         "scenes/test.json: /objects/0/components/0/color: expected a colour like \"#A4243B\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "CanvasRect", "anchorMin": [0, "x"]}]}]})",
         "scenes/test.json: /objects/0/components/0/anchorMin/1: expected a number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": [1, 2, {}]}]}]})",
         "scenes/test.json: /objects/0/components/0/numbers/2: expected a number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": 3}]}]})",
         "scenes/test.json: /objects/0/components/0/numbers: expected an array"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "counts": [1, 2.5]}]}]})",
         "scenes/test.json: /objects/0/components/0/counts/1: expected an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "words": ["a", 3]}]}]})",
         "scenes/test.json: /objects/0/components/0/words/1: expected a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sprites": [null, 7]}]}]})",
         "scenes/test.json: /objects/0/components/0/sprites/1: expected a sprite path"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": 5}]}]})",
         "scenes/test.json: /objects/0/components/0/sprite: expected a sprite path"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "../../etc/passwd"}]}]})",
         "scenes/test.json: /objects/0/components/0/sprite: asset path '../../etc/passwd' leaves "
         "the assets folder"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "/etc/passwd"}]}]})",
         "scenes/test.json: /objects/0/components/0/sprite: asset path '/etc/passwd' leaves the "
         "assets folder"},
        {R"({"objects": [{"name": "A", "components": [{"type": "ScrollView", "content": "A/Missing"}]}]})",
         "scenes/test.json: /objects/0/components/0/content: no object at path 'A/Missing'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"op": "Probe.Nope"}]}]}]})",
         "scenes/test.json: /objects/0/components/0/onClick/0/op: unknown operation 'Probe.Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Animator", "events": [{"op": "Ping"}]}]}]})",
         "scenes/test.json: /objects/0/components/0/events/0/op: unknown operation 'Ping'"},
        {R"({"objects": [{"name": "A", "children": [{"template": "Missing"}]}]})",
         "scenes/test.json: /objects/0/children/0/template: unknown template 'Missing'"},
        {R"({"objects": [{"name": "A", "colour": 1}]})",
         "scenes/test.json: /objects/0/colour: unknown field 'colour'"},
        {R"({"objects": [)",
         "scenes/test.json: /objects/0: not valid JSON (byte 14): syntax error while parsing value "
         "- unexpected end of input; expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(build(c.scene), c.line) << c.scene;
    }
    // build adopts whatever loads, so a case accepted by mistake would leave a root behind and
    // show up here too.
    EXPECT_TRUE(engine.sceneRoots().empty()) << "nothing of a broken scene reaches the engine";
}

TEST_F(SceneDataTest, TemplatesRepeatWithNumberedNamesAndSteps) {
    // The entry's own name replaces the template's, and {i} is replaced by the copy's number,
    // counted from 0.
    ASSERT_EQ(build(R"({"templates": {"Slot": {"name": "Slot", "components": [{"type": "Probe"}]}},
                       "objects": [{"name": "Row", "children": [
                         {"template": "Slot", "name": "Slot {i}", "repeat": 3, "position": [1, 0], "step": [2, 0]}]}]})"),
              "");
    SceneObject* row = engine.findPath("Row");
    ASSERT_EQ(row->childCount(), 3u);
    EXPECT_EQ(row->child(2)->name(), "Slot 2");
    // The third copy has number 2, so it sits at 1 + 2 * 2 = 5.
    EXPECT_EQ(row->child(2)->localPosition(), (Vec3{5, 0, 0}));
    // The entry lists no components, so this Probe came from the template.
    EXPECT_NE(row->child(0)->getComponent<testing_support::Probe>(), nullptr);
}

TEST_F(SceneDataTest, LayoutGroupLinesUpActiveChildrenAndFitsItsContent) {
    ASSERT_TRUE(engine.loadSceneNow(0));
    SceneObject* row = engine.findPath("Canvas/Row");
    const Rect first = canvasRectOf(*row->child(0));
    const Rect second = canvasRectOf(*row->child(1));
    // Measured from left edge to left edge, so it is one child's width plus the gap.
    EXPECT_FLOAT_EQ(second.x - first.x, 210);
    EXPECT_FLOAT_EQ(canvasRectOf(*row).w, 620);
    // The children are measured again with no engine step in between, so the layout has to be up
    // to date as soon as it is asked for.
    row->child(1)->setActive(false);
    // With the middle child hidden, the third takes its place, one step of 210 from the first. The
    // row shrinks by the same step, from 620 to 410.
    EXPECT_FLOAT_EQ(canvasRectOf(*row->child(2)).x - canvasRectOf(*row->child(0)).x, 210);
    EXPECT_FLOAT_EQ(canvasRectOf(*row).w, 410);
}

TEST_F(SceneDataTest, IncludedFragmentsTakeTheIncludingObjectsKeysOverTheirOwn) {
    // Four uses of a fragment: with keys overridden, as it stands, one that includes another, and
    // one inside a template that is repeated.
    ASSERT_EQ(build(R"({"templates": {"Pin": {"include": "fragments/badge.json", "name": "Pin"}},
                       "objects": [{"include": "fragments/badge.json", "name": "Left", "position": [5, 0, 0]},
                                   {"include": "fragments/badge.json"},
                                   {"include": "fragments/outer.json", "active": false},
                                   {"template": "Pin", "name": "Pin {i}", "repeat": 2}]})"),
              "");
    SceneObject* left = engine.findPath("Left");
    ASSERT_NE(left, nullptr);
    // The fragment's own position is (1, 2, 0), as the plain Badge below shows. The including
    // object's value replaces it whole.
    EXPECT_EQ(left->localPosition(), (Vec3{5, 0, 0}));
    auto* probe = left->getComponent<testing_support::Probe>();
    ASSERT_NE(probe, nullptr);
    // The fragment's root is called Left here, yet the reference still finds the Dot beneath it.
    // Each inclusion is thus wired to its own children, not to those of another copy.
    EXPECT_EQ(probe->target.get(), engine.findPath("Left/Dot"))
        << "paths in a fragment are its own";
    ASSERT_NE(engine.findPath("Badge"), nullptr);
    EXPECT_EQ(engine.findPath("Badge")->localPosition(), (Vec3{1, 2, 0}));
    // A fragment that includes another and overrides its children.
    EXPECT_FALSE(engine.findPath("Outer")->ownActive());
    // Dot is two inclusions down: the scene includes the outer fragment, whose child Inner brings
    // it in.
    EXPECT_NE(engine.findPath("Outer/Inner/Dot"), nullptr);
    EXPECT_EQ(engine.findPath("Outer")->child(0)->name(), "Inner")
        << "its own children replace the fragment's";
    // Copies are numbered 0 and 1, so this is the second. It shows that a template may include a
    // fragment, though a fragment may not use templates.
    EXPECT_NE(engine.findPath("Pin 1/Dot"), nullptr);
}

TEST_F(SceneDataTest, IncludeErrorsNameTheIncludingFileItsPointerAndTheFragment) {
    struct Case {
        const char* object;
        const char* line;
    };
    // A fault in the including object is pointed at in the scene. One inside a fragment gives the
    // scene's pointer first, then the fragment's file and the pointer within it, and so on down a
    // chain, as the loop of two files shows. The path is checked after scenes/ is put in front:
    // the first .. only returns to the assets folder, and the second leaves it.
    const Case cases[] = {
        {R"({"include": "fragments/none.json"})",
         "/objects/0/include: missing asset 'scenes/fragments/none.json'"},
        {R"({"include": "../../secrets.json"})",
         "/objects/0/include: asset path 'scenes/../../secrets.json' leaves the assets folder"},
        {R"({"include": 3})", "/objects/0/include: expected a fragment path"},
        {R"({"include": "fragments/cut.json"})",
         "/objects/0/include: scenes/fragments/cut.json is not valid JSON"},
        {R"({"include": "fragments/broken.json"})",
         "/objects/0: scenes/fragments/broken.json: /components/0/lable: unknown field 'lable'"},
        {R"({"include": "fragments/badge.json", "colour": 1})",
         "/objects/0/colour: unknown field 'colour'"},
        {R"({"include": "fragments/badge.json", "template": "Pin"})",
         "/objects/0/include: an object takes a template or an include, not both"},
        {R"({"include": "fragments/templated.json"})",
         "/objects/0: scenes/fragments/templated.json: /children/0/template: a fragment cannot "
         "use templates"},
        {R"({"include": "fragments/nest.json"})",
         "/objects/0: scenes/fragments/nest.json: /children/0/include: fragment "
         "scenes/fragments/nest.json includes itself"},
        {R"({"include": "fragments/loop_a.json"})",
         "/objects/0: scenes/fragments/loop_a.json: /: scenes/fragments/loop_b.json: /include: "
         "fragment scenes/fragments/loop_a.json includes itself"},
    };
    for (const Case& c : cases) {
        // Each object is wrapped as the only one in its scene, which is why all the expected
        // pointers start at /objects/0.
        EXPECT_EQ(build(std::string(R"({"objects": [)") + c.object + "]}"),
                  std::string("scenes/test.json: ") + c.line)
            << c.object;
    }
}

TEST_F(SceneDataTest, FragmentsIncludedTooDeeplyAreRefused) {
    const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "deep_assets";
    std::filesystem::create_directories(root / "scenes/fragments");
    // Writes f0 to f11, each including the next: f0 holds {"include": "fragments/f1.json"}. No
    // file comes round again, so the check for a fragment including itself cannot stop the chain,
    // and only the depth limit can do so before the absent f12 is reached.
    for (int i = 0; i < 12; ++i) {
        std::ofstream(root / ("scenes/fragments/f" + std::to_string(i) + ".json"))
            << R"({"include": "fragments/f)" << i + 1 << R"(.json"})";
    }
    // The fixture's engine reads other assets, so this one is rooted at the folder just written.
    // build uses the fixture's engine, hence the direct call to the loader.
    Engine deep{{root, 1}};
    std::string error;
    EXPECT_FALSE(deep.sceneLoader().buildFromText(
        R"({"objects": [{"include": "fragments/f0.json"}]})", "scenes/test.json", &error));
    // f0 to f7 are let through, eight levels, and f8 is the ninth. Only the end of the message is
    // compared, leaving out the chain of pointers before it.
    EXPECT_THAT(error, testing::HasSubstr("fragments nest too deeply (scenes/fragments/f8.json)"));
}
