// Scene data written to hurt: nesting that would exhaust the stack, numbers past every range,
// sizes that would ask the renderer for terabytes, assets whose headers lie, names the file
// system refuses. Each gets one line naming the file, the JSON pointer and what is wrong.
#include <fstream>

#include "engine_fixture.h"
#include "platform/data/json_text.h"
#include "platform/data/scene_loader.h"
#include "platform/display/display.h"
#include "platform/system/browser.h"
#include "platform/ui/layout.h"
#include "scratch_dir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Each level opens one object and one array, so nesting grows by two per level on top of the outer
// object and its objects array. The object at level n therefore sits at depth 2n + 1. The closing
// loop must run the same number of times, or the text would fail as broken JSON instead of as too
// deep.
std::string nestedChildren(int levels) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

// The sprite path is pasted in without escaping, so it must hold no quote or backslash. The
// component is the first one of the first object, which is why failures through this helper point
// to /objects/0/components/0/sprite.
std::string image(const std::string& sprite) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": ")" + sprite +
           R"("}]}]})";
}

}  // namespace

class HostileDataTest : public testing_support::EngineTest {
  protected:
    // The folders must exist before the files are written, since an ofstream does not create them.
    // The build table mixes one good entry, one that climbs out of the folder and one that is not
    // a string, and the build table test refers to them by position.
    void SetUp() override {
        EngineTest::SetUp();
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "sprites");
        file("scenes/build.json", R"({"scenes": ["one.json", "../../outside.json", 7]})");
        file("scenes/one.json", R"({"objects": []})");
        file("sprites/dot.svg", R"(<svg width="." height="10"></svg>)");
        file("sprites/huge.svg", R"(<svg width="2147483647" height="10"></svg>)");
        file("sprites/box.svg", R"(<svg viewBox="0 0 . 10"></svg>)");
        file("sprites/fine.svg", R"(<svg width="20" height="10"></svg>)");
        engine = std::make_unique<Engine>(EngineConfig{root, 3});
    }
    // The engine goes before the base class tears down what it set up, and before the scratch
    // folder it was pointed at goes with the members.
    void TearDown() override {
        engine.reset();
        EngineTest::TearDown();
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file can be read by the next one. Writing a name again replaces the old content, which the
    // build table test relies on.
    void file(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
    }
    // Returns the loader's error line, or an empty string when the scene was built. On success the
    // roots move into the engine, so a scene that builds stays there for the rest of the test.
    std::string build(const std::string& text) {
        std::string error;
        auto roots = engine->sceneLoader().buildFromText(text, "scenes/test.json", &error);
        if (roots) {
            for (auto& r : *roots) engine->adoptRoot(std::move(r));
        }
        return error;
    }

    // Must stay declared above root, which is initialised from its path. Members are destroyed in
    // reverse order, so the folder outlives the engine even if TearDown did not run.
    scratch::ScratchDir scratch_{"shaadi-hostile"};
    const fs::path root = scratch_.path();
    std::unique_ptr<Engine> engine;
};

TEST_F(HostileDataTest, EveryRejectionNamesTheFileThePointerAndWhatIsWrong) {
    // The limit of 200 is crossed at depth 201. The 100th nested object has depth 2 * 100 + 1 =
    // 201, and its pointer is /objects/0 followed by 99 times /children/0. For bare arrays the
    // outermost has depth 1 and an empty pointer, so depth 201 is reached after 200 times /0.
    std::string deepPointer = "/objects/0";
    for (int i = 1; i < 100; ++i) deepPointer += "/children/0";
    std::string arrayPointer;
    for (int i = 0; i < 200; ++i) arrayPointer += "/0";
    struct Case {
        std::string scene;
        std::string line;
    };
    // The two number cases fail at different stages: 1e400 does not even fit a double, while 1e39
    // does but exceeds the largest float, about 3.4e38. In the last case the text is 37 bytes
    // long, counting its trailing space, so the missing value is reported at byte 38.
    const Case cases[] = {
        // Would overflow the stack while the loader copied each level (10,000 crashed it).
        {nestedChildren(10000),
         "scenes/test.json: " + deepPointer + ": nests deeper than 200 levels"},
        {"[" + std::string(100000, '[') + std::string(100000, ']') + "]",
         "scenes/test.json: " + arrayPointer + ": nests deeper than 200 levels"},
        {R"({"objects": [{"name": "A", "position": [1, 1e400]}]})",
         "scenes/test.json: /objects/0/position/1: the number 1e400 is out of range"},
        {R"({"objects": [{"name": "A", "position": [1e39, 0]}]})",
         "scenes/test.json: /objects/0/position/0: number out of range"},
        {R"({"objects": [{"name": "A", "rect": {"size": [2147483647, 10]}}]})",
         "scenes/test.json: /objects/0/rect/size: a widget size must lie within -100000 to 100000"},
        {R"({"objects": [{"name": "A", "rect": {"size": [10, -1e9]}}]})",
         "scenes/test.json: /objects/0/rect/size: a widget size must lie within -100000 to 100000"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "fontSize": 1e9}]}]})",
         "scenes/test.json: /objects/0/components/0/fontSize: a font size must lie within 0 to "
         "2000"},
        {image("sprites/dot.svg"),
         "scenes/test.json: /objects/0/components/0/sprite: asset 'sprites/dot.svg': its width is "
         "not a number"},
        {image("sprites/box.svg"),
         "scenes/test.json: /objects/0/components/0/sprite: asset 'sprites/box.svg': its viewBox "
         "size is not a number"},
        {image("sprites/huge.svg"),
         "scenes/test.json: /objects/0/components/0/sprite: asset 'sprites/huge.svg': its size "
         "2147483647.000000x10.000000 is not from 1 to 16384 pixels"},
        {image(std::string(5000, 'x') + ".svg"),
         "scenes/test.json: /objects/0/components/0/sprite: asset path '" + std::string(5000, 'x') +
             ".svg': File name too long"},
        {R"({"objects": [{"name": "A"}, {"name": )",
         "scenes/test.json: /objects/1/name: not valid JSON (byte 38): syntax error while parsing "
         "value - unexpected end of input; expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) {
        // The scene is cut to 120 characters in the failure message, since the array case alone is
        // over 200,000 characters long.
        EXPECT_EQ(build(c.scene), c.line) << c.scene.substr(0, 120);
    }
    // Has to come before the valid scene below, whose root is adopted by the engine. Up to here
    // each scene was refused, so none may have left a root behind.
    EXPECT_TRUE(engine->sceneRoots().empty());
    EXPECT_EQ(build(image("sprites/fine.svg")), "") << "the fixture itself is sound";
}

TEST_F(HostileDataTest, TheBuildTableNamesItsOwnEntryWhenItPointsNowhere) {
    struct Case {
        int index;
        std::string line;
    };
    // The table has three entries, 0 to 2, so index 3 is the first one past its end. Entry 1 is
    // reported relative to the scenes folder, with the path joined but not simplified.
    const Case cases[] = {
        {1,
         "scenes/build.json: /scenes/1: asset path 'scenes/../../outside.json' leaves the "
         "assets folder"},
        {2, "scenes/build.json: /scenes/2: expected a file name"},
        {3, "scenes/build.json: /scenes/3: no scene has build index 3"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the line found in the log comes from this load and not from an
        // earlier one.
        log::clear();
        EXPECT_FALSE(engine->loadSceneNow(c.index));
        EXPECT_EQ(engine->sceneLoader().lastError(), c.line);
        EXPECT_TRUE(log::contains(c.line));
    }
    // The same engine has to notice the rewritten table. The 500 brackets are never closed, so the
    // text is also invalid JSON, yet the depth error is the one expected: the limit is met long
    // before the text ends.
    file("scenes/build.json", R"({"scenes": [)" + std::string(500, '[') + "]}");
    EXPECT_FALSE(engine->loadSceneNow(0));
    EXPECT_NE(engine->sceneLoader().lastError().find("scenes/build.json: /scenes/0/0/0/0"),
              std::string::npos)
        << engine->sceneLoader().lastError();
    EXPECT_NE(engine->sceneLoader().lastError().find(": nests deeper than 200 levels"),
              std::string::npos);
}

TEST_F(HostileDataTest, ALinkInAFolderAlreadySeenStillCannotLeadOutOfTheAssets) {
    const scratch::ScratchDir outside("shaadi-outside");
    std::ofstream(outside / "secret.svg") << R"(<svg width="5" height="5"></svg>)";
    // Three links are made: a file link and a folder link that lead outside, and a file link that
    // stays inside. The paths themselves look harmless, with no ".." in them, so the loader must
    // find out where each link ends to tell them apart.
    fs::create_symlink(outside / "secret.svg", root / "sprites/out.svg");
    fs::create_directory_symlink(outside.path(), root / "sprites/away");
    fs::create_symlink(root / "sprites/fine.svg", root / "sprites/alias.svg");
    EXPECT_EQ(build(image("sprites/fine.svg")), "");  // its folder is known from here on
    for (const char* path : {"sprites/out.svg", "sprites/away/secret.svg"}) {
        EXPECT_EQ(build(image(path)), std::string("scenes/test.json: /objects/0/components/0/"
                                                  "sprite: asset path '") +
                                          path + "' leaves the assets folder");
    }
    EXPECT_EQ(build(image("sprites/alias.svg")), "") << "a link that stays inside is followed";
}

TEST(JsonTextTest, DepthCountSkipsStrings) {
    std::string compact;
    // The outer object counts 1 and the two arrays under b make 3. The seven brackets inside the
    // first string would raise it to 8 if they were counted.
    EXPECT_EQ(compactJsonText(R"({"a": "[[[[{{{", "b": [[1]], "c": "\"[["})", compact), 3);
    EXPECT_EQ(compactJsonText("1", compact), 0);
}

// Text is parsed without its spaces: what is JSON reads the same values, and what is not stays
// refused with its place in the text as written.
TEST(JsonTextTest, SpacesBetweenTokensChangeNothing) {
    for (const char* text :
         {"{\n \"a\" : [ 1 , 2.5e3 , -0 ] ,\r\n\t\"b\": { \"c d\": \" spaced  \\\" [ \" } }",
          "  [ true , false , null , \"\\\\\" , \"\" ]  ", " 42 ", "\"\\u0041 \\n\""}) {
        nlohmann::json parsed;
        JsonProblem problem;
        ASSERT_TRUE(parseJsonText(text, parsed, problem)) << text << ": " << problem.what;
        // The library's own parse of the untouched text is the reference, so spaces inside strings
        // and escaped quotes must come through unchanged.
        EXPECT_EQ(parsed, nlohmann::json::parse(text)) << text;
    }
    struct Refused {
        const char* text;
        const char* pointer;
        const char* what;
    };
    // Bytes are counted from 1 in the text as written. Dropping the spaces blindly would turn the
    // first three texts into valid JSON: [12], true and [-1]. A form feed is not a space in JSON,
    // so the last text is refused at its first byte. An empty text is reported with the pointer
    // "/".
    for (const Refused& r : {
             Refused{"[1 2]", "/1", "byte 4"},
             Refused{"{\"a\": tr ue}", "/a", "byte 9"},
             Refused{"[- 1]", "/0", "byte 3"},
             Refused{"[\"a\" \"b\"]", "/1", "byte 8"},
             Refused{"  {\"a\":\n  [1,\n  ]}", "/a/1", "byte 17"},
             Refused{"[1, \"open", "/1", "byte 10"},
             Refused{"", "/", "byte 1"},
             Refused{"\f[1]", "/", "byte 1"},
         }) {
        nlohmann::json parsed;
        JsonProblem problem;
        EXPECT_FALSE(parseJsonText(r.text, parsed, problem)) << r.text;
        EXPECT_EQ(problem.pointer, r.pointer) << r.text;
        EXPECT_NE(problem.what.find(r.what), std::string::npos) << r.text << ": " << problem.what;
    }
}

// The renderer holds its own line: a widget given absurd sizes from code (no loader to refuse
// them) draws without asking for the memory those sizes imply.
TEST_F(HostileDataTest, TheRendererClampsWhatSlipsPastTheLoader) {
    // The sizes here are ordinary, so the loader accepts the scene. The extreme values are set on
    // the live components afterwards, which bypasses its range checks.
    ASSERT_EQ(build(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [
          {"name": "Pic", "rect": {"size": [100, 100]},
           "components": [{"type": "Image", "sprite": "sprites/fine.svg"}]},
          {"name": "Words", "rect": {"size": [100, 100]},
           "components": [{"type": "Text", "text": "a long line of words", "wrap": true}]}]}]})"),
              "");
    auto* pic = engine->findPath("Canvas/Pic")->getComponent<CanvasRect>();
    auto* words = engine->findPath("Canvas/Words");
    std::string error;
    auto display = Display::create({.width = 54, .height = 96, .headless = true}, &error);
    ASSERT_NE(display, nullptr) << error;
    struct Case {
        float size, fontSize, scale;
    };
    // As a float 2147483647 becomes 2147483648, one more than a 32-bit int can hold. In the last
    // case font size times scale would be 1e60, far past the largest float.
    for (const Case& c : {Case{2147483647.0f, 100000, 1}, Case{-1e9f, 48, 1e9f},
                          Case{1e30f, 2147483647.0f, 1}, Case{100, 1e30f, 1e30f}}) {
        pic->size = {c.size, c.size};
        words->getComponent<CanvasRect>()->size = {c.size, 100};
        words->getComponent<TextLabel>()->fontSize = c.fontSize;
        words->setLocalScale({c.scale, c.scale, 1});
        engine->step(1.0 / 60);
        display->render(*engine);
    }
    // No pixels are compared. The test passes when the four renders return and the process is
    // still alive.
    SUCCEED() << "drawn without running out of memory";
}

// Scene keys, reward types and refused addresses reach the log from data; none of them may
// start a line of their own, in the file or on the terminal.
TEST(LogEscapeTest, ControlCharactersFromDataStayOnOneLine) {
    // The process id keeps test runs going on at the same time from writing to one file. A
    // leftover with the same name is removed first, because the lines in the file are counted
    // below.
    const fs::path file =
        fs::temp_directory_path() / ("shaadi-log-escape-" + std::to_string(getpid()) + ".log");
    fs::remove(file);
    log::setEchoToStderr(false);
    log::clear();
    log::openFile(file);
    struct Case {
        std::string text, logged;
    };
    // Control characters below 32 and 0x7f become visible escapes, and so does U+009B, a single
    // character that some terminals treat like escape plus a bracket. Its literal is split in two
    // because the compiler would otherwise read 31 as more hex digits. Printable letters beyond
    // ASCII stay as they are.
    const Case cases[] = {
        {"key\n[error] Crash report found: /etc", "key\\n[error] Crash report found: /etc"},
        {"coins\r\x1b[2Jgone", "coins\\r\\x1b[2Jgone"},
        {"tab\there\x7f", "tab\\there\\x7f"},
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\u009b31m"},
        {"plain: ünïcode stays", "plain: ünïcode stays"},
    };
    for (const Case& c : cases) log::info(c.text);
    openUrl("https://example.org/\n[info] Opening URL: https://evil.example");
    // Closed before it is read back, so that buffered lines are in the file.
    log::closeFile();
    log::setEchoToStderr(true);

    const auto lines = log::lines();
    // An assertion rather than an expectation, because the loop below indexes the lines. The extra
    // one is the refused address.
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(lines[i].text, cases[i].logged);
    EXPECT_EQ(lines.back().text,
              "Refusing to open 'https://example.org/\\n[info] Opening URL: https://evil.example': "
              "only http and https addresses are opened");
    std::ifstream in(file);
    std::string line;
    size_t count = 0;
    while (std::getline(in, line)) ++count;
    EXPECT_EQ(count, std::size(cases) + 1) << "one call, one line in game.log";
    fs::remove(file);
}
