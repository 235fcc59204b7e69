// The program's command line and exit statuses, run as a player or a script would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstring>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int status;
    std::string output;
};

ProgramRun runShaadi(const std::string& args) {
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                std::string(SHAADI_BINARY) + " " + args + " 2>&1";
    ProgramRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

fs::path tempDir(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("shaadi-cli-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

TEST(CommandLineTest, HelpAndVersionExitZero) {
    ProgramRun help = runShaadi("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    ProgramRun version = runShaadi("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("shaadi "), std::string::npos);
}

TEST(CommandLineTest, BadInvocationsExitTwoWithAUsageLine) {
    const fs::path data = tempDir("bad");
    const std::string fixtures = std::string(SHAADI_TEST_FIXTURES) + "/playscript";
    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {"--no-such-option", "usage:"},
        {"--window big", "--window expects WxH"},
        {"--headless --script /nonexistent/script.play", "cannot read the play script"},
        {"--fps 0", "usage:"},
    };
    for (const auto& c : cases) {
        ProgramRun run =
            runShaadi(c.args + " --data-dir " + data.string() + " --assets " + fixtures);
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    }
}

TEST(CommandLineTest, ABrokenFirstSceneExitsTwoNamingFilePointerAndFault) {
    const fs::path assets = tempDir("assets");
    fs::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes/build.json") << R"({"scenes": ["start.json"]})";
    std::ofstream(assets / "scenes/start.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "Text", "size": 3}]}]})";
    const fs::path data = tempDir("broken");
    ProgramRun run = runShaadi("--headless --run-seconds 1 --assets " + assets.string() +
                               " --data-dir " + data.string());
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(
        run.output.find("scenes/start.json: /objects/0/components/0/size: unknown field 'size'"),
        std::string::npos)
        << run.output;
}

TEST(CommandLineTest, HeadlessRunWritesItsLogAndTheLastFrame) {
    const fs::path data = tempDir("run");
    const fs::path shot = data / "last.png";
    ProgramRun run =
        runShaadi("--headless --run-seconds 0.5 --assets " + std::string(SHAADI_TEST_FIXTURES) +
                  "/playscript --data-dir " + data.string() + " --screenshot " + shot.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(data / "game.log"));
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite"));
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 1000u);
}

// What a player hears when a category opens: every visible slot asks for the select sound in
// the same frame, over the chime and the music. The recorded mix must not clip anywhere.
TEST(CommandLineTest, TheRecordedSoundOfOpeningACategoryNeverClips) {
    const fs::path data = tempDir("sound");
    const fs::path script = data / "category.play";
    const fs::path wav = data / "category.wav";
    std::ofstream(script) << "wait-scene 1 30\nwait 1\nad close\npress MainMenu.PlayFun\n"
                             "wait-scene 3 30\nad close\npress MainSelection.WeddingFun\n"
                             "wait-scene 5 30\nad close\nwait 2\n"
                             "press DressupScript.DressPanel_Creation 1\nwait 1\n"
                             "press DressupScript.DressPanel_Creation 4\nwait 1\n";
    ProgramRun run = runShaadi("--headless --script " + script.string() + " --data-dir " +
                               data.string() + " --record-audio " + wav.string());
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 44u + 44100 * 4);
    int clipped = 0, loud = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, bytes.data() + i, 2);
        clipped += std::abs(s) >= 32767;
        loud += std::abs(s) > 8000;
    }
    EXPECT_EQ(clipped, 0);
    EXPECT_GT(loud, 100);  // the recording holds the game's sound, not silence
}
