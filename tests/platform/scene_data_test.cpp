#include "engine_fixture.h"
#include "platform/data/scene_loader.h"
#include "platform/ui/layout.h"

using namespace platform;

class SceneDataTest : public testing_support::EngineTest {
  protected:
    Engine engine{fixtureConfig()};
    std::string build(const std::string& text) {
        std::string error;
        auto roots = engine.sceneLoader().buildFromText(text, "scenes/test.json", &error);
        if (roots) {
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
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scenes/test.json: /objects/0/components/0/type: unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "txet": "x"}]}]})",
         "scenes/test.json: /objects/0/components/0/txet: unknown field 'txet'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "fontSize": "big"}]}]})",
         "scenes/test.json: /objects/0/components/0/fontSize: expected a number"},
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
        {R"({"objects": [)", "scenes/test.json: /: not valid JSON (byte 14)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(build(c.scene), c.line) << c.scene;
    }
    EXPECT_TRUE(engine.sceneRoots().empty()) << "nothing of a broken scene reaches the engine";
}

TEST_F(SceneDataTest, TemplatesRepeatWithNumberedNamesAndSteps) {
    ASSERT_EQ(build(R"({"templates": {"Slot": {"name": "Slot", "components": [{"type": "Probe"}]}},
                       "objects": [{"name": "Row", "children": [
                         {"template": "Slot", "name": "Slot {i}", "repeat": 3, "position": [1, 0], "step": [2, 0]}]}]})"),
              "");
    SceneObject* row = engine.findPath("Row");
    ASSERT_EQ(row->childCount(), 3u);
    EXPECT_EQ(row->child(2)->name(), "Slot 2");
    EXPECT_EQ(row->child(2)->localPosition(), (Vec3{5, 0, 0}));
    EXPECT_NE(row->child(0)->getComponent<testing_support::Probe>(), nullptr);
}

TEST_F(SceneDataTest, LayoutGroupLinesUpActiveChildrenAndFitsItsContent) {
    ASSERT_TRUE(engine.loadSceneNow(0));
    SceneObject* row = engine.findPath("Canvas/Row");
    const Rect first = canvasRectOf(*row->child(0));
    const Rect second = canvasRectOf(*row->child(1));
    EXPECT_FLOAT_EQ(second.x - first.x, 210);
    EXPECT_FLOAT_EQ(canvasRectOf(*row).w, 620);
    row->child(1)->setActive(false);
    EXPECT_FLOAT_EQ(canvasRectOf(*row->child(2)).x - canvasRectOf(*row->child(0)).x, 210);
    EXPECT_FLOAT_EQ(canvasRectOf(*row).w, 410);
}
