// The play-script runner's table of commands: what it answers to a line it cannot run, where
// screenshots land, and the reference in docs/ that must say what the table says.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/play_script.h"
#include "program_run.h"

namespace fs = std::filesystem;

namespace {

using program_run::ProgramRun;
using program_run::runShaadi;

fs::path tempDir(const std::string& name) {
    return program_run::freshDir("shaadi-script", name);
}

// Runs `text` as a play script on the small fixture game, in a data folder of its own.
ProgramRun runScript(const fs::path& data, const std::string& text) {
    const fs::path file = data / "script.play";
    std::ofstream(file) << text;
    return runShaadi("--headless --assets " + std::string(SHAADI_TEST_FIXTURES) +
                     "/playscript --data-dir " + (data / "data").string() + " --script " +
                     file.string());
}

}  // namespace

TEST(PlayScriptTest, ALineTheTableCannotRunFailsWithItsUsage) {
    const fs::path dir = tempDir("usage");
    const struct {
        std::string line;
        std::string says;
    } cases[] = {
        {"frobnicate 1", "unknown command frobnicate; the commands are wait, wait-scene, press,"},
        {"frobnicate", "(shaadi --script-help says what each does)"},
        {"ad", "usage: ad close | ad reward"},
        {"ad open", "usage: ad close | ad reward"},
        {"ad close now", "usage: ad close"},
        {"wait 1 2", "usage: wait SECONDS"},
        {"expect-inactive", "usage: expect-inactive PATH"},
        {"expect-event a b", "usage: expect-event NAME [PARAM VALUE]"},
        {"expect-no-ad extra", "usage: expect-no-ad"},
        {"press", "usage: press OP [ARG] [@K]"},
        {"dump a b", "usage: dump [PATH]"},
    };
    for (const auto& c : cases) {
        ProgramRun run = runScript(dir, "wait 0\n" + c.line + "\n");
        EXPECT_EQ(run.status, 1) << c.line << "\n" << run.output;
        EXPECT_NE(run.output.find(":2: " + c.line + ": "), std::string::npos) << c.line << "\n"
                                                                              << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.line << "\n" << run.output;
    }
}

// A relative screenshot lands in the run's data folder (sub-folders made on the way), so that
// runs side by side never overwrite each other's pictures; an absolute path stays where it says.
TEST(PlayScriptTest, ScreenshotsLandInTheDataFolderUnlessThePathIsAbsolute) {
    const fs::path dir = tempDir("shots");
    const fs::path absolute = dir / "elsewhere" / "absolute.png";
    fs::create_directories(absolute.parent_path());
    ProgramRun run = runScript(dir,
                               "wait 0.1\nscreenshot first.png\nscreenshot shots/second.png\n"
                               "screenshot " +
                                   absolute.string() + "\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_GT(fs::file_size(dir / "data" / "first.png"), 1000u);
    EXPECT_GT(fs::file_size(dir / "data" / "shots" / "second.png"), 1000u);
    EXPECT_GT(fs::file_size(absolute), 1000u);
    EXPECT_FALSE(fs::exists("first.png")) << "a relative screenshot landed in the current folder";
}

TEST(PlayScriptTest, ScriptHelpListsEveryCommandWithItsArguments) {
    ProgramRun run = runShaadi("--script-help");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, app::scriptUsage());
    for (const app::ScriptCommand& c : app::scriptCommands()) {
        EXPECT_NE(run.output.find(std::string(c.name) + " " + c.arguments), std::string::npos)
            << c.name;
        EXPECT_NE(run.output.find(c.meaning), std::string::npos) << c.name;
    }
}

// docs/play-scripts.md carries the table the runner itself prints, so it stays true: a command
// added, renamed or reworded in the runner fails here until the reference says the same.
TEST(PlayScriptTest, TheReferenceInDocsIsTheRunnersTable) {
    const fs::path doc = fs::path(SHAADI_ASSETS).parent_path() / "docs" / "play-scripts.md";
    std::ifstream in(doc);
    ASSERT_TRUE(in) << "cannot read " << doc;
    std::stringstream text;
    text << in.rdbuf();
    const std::string table = app::scriptReferenceTable();
    EXPECT_NE(text.str().find(table), std::string::npos)
        << doc.string() << " must hold the runner's table exactly; paste this over its table:\n"
        << table;
}
