// The program's command line and exit statuses, run as a player or a script would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "program_run.h"

namespace fs = std::filesystem;

namespace {

using program_run::ProgramRun;
using program_run::runCommand;
using program_run::runShaadi;

// Runs `shell` (a bash command line in which $SHAADI is the program) with stderr joined.
ProgramRun runShell(const std::string& shell) {
    // The text sits inside single quotes, so it must hold none itself; double quotes and $SHAADI
    // pass through untouched to the inner bash. The dummy drivers let it run without a screen or a
    // sound device.
    return runCommand("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SHAADI=" +
                      std::string(SHAADI_BINARY) + " bash -c '" + shell + "' 2>&1");
}

fs::path tempDir(const std::string& name) {
    return program_run::freshDir("shaadi-cli", name);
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
    int scripts = 0;
    auto script = [&](const std::string& text) {
        const fs::path file = data / ("s" + std::to_string(++scripts) + ".play");
        std::ofstream(file) << "# a script\n" << text << "\n";
        return file.string();
    };
    const std::string fixtures = std::string(SHAADI_TEST_FIXTURES) + "/playscript";
    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {"--no-such-option", "usage:"},
        {"--window big", "--window expects WxH"},
        {"--headless --script /nonexistent/script.play", "cannot read the play script"},
        {"--fps 0", "usage:"},
        {"--vsync maybe", "--vsync"},
        // Edges that once ran to a success that meant nothing, or ran out of memory.
        {"--headless --script " + data.string(), "is a folder"},
        {"--headless --run-seconds nan", "--run-seconds expects a number of seconds"},
        {"--headless --run-seconds inf", "--run-seconds"},
        {"--window 99999x99999", "--window sides go from 16 to 4096 pixels"},
        {"--window 0x960", "--window sides go from 16 to 4096 pixels"},
        {"--headless --screenshot ''", "--screenshot needs a path"},
        {"--headless --ads ''", "--ads needs a path"},
        {"--headless --script " + script("wait inf"), "line 2: wait inf: seconds must be"},
        {"--headless --script " + script("wait 1e300"), "line 2: wait 1e300: seconds must be"},
        {"--headless --script " + script("wait nan"), "line 2: wait nan: seconds must be"},
        {"--headless --script " + script("wait-scene 1 -1"), "seconds must be"},
    };
    for (const auto& c : cases) {
        // Every case gets a usable data folder and assets, so the fault under test is the one left
        // to report. Checking the text as well as the status keeps a case from passing on some
        // other usage error.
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
    // The unknown field sits in the first component of the first object, hence the pointer
    // /objects/0/components/0/size in the expected message.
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
    // A floor on the size catches an empty or cut-off picture; what the picture shows is not
    // checked here.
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
    // No --assets is given, so this plays the default game rather than the small fixture the other
    // runs use.
    ProgramRun run = runShaadi("--headless --script " + script.string() + " --data-dir " +
                               data.string() + " --record-audio " + wav.string());
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // A plain WAV header takes 44 bytes, and 44100 * 4 bytes is one second at 44100 frames of two
    // 16-bit samples. A shorter recording would make the clipping count meaningless.
    ASSERT_GT(bytes.size(), 44u + 44100 * 4);
    int clipped = 0, loud = 0;
    // Channels need no separating, as each sample is judged alone. The i + 1 bound keeps an odd
    // last byte from being read as half a sample, and memcpy reads it without assuming the buffer
    // is aligned.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, bytes.data() + i, 2);
        // The sample is widened to int before abs, so -32768 becomes 32768 and counts as clipped,
        // just as 32767 does.
        clipped += std::abs(s) >= 32767;
        loud += std::abs(s) > 8000;
    }
    EXPECT_EQ(clipped, 0);
    EXPECT_GT(loud, 100);  // the recording holds the game's sound, not silence
}

// A disk that fills up mid-run (here: a file size limit): every write that --trace
// acknowledges is on disk, the first one that is not stops the script with exit 1, and the
// player is told once.
TEST(CommandLineTest, AFullDiskFailsTheWriteThatWasNotStored) {
    const fs::path dir = tempDir("full");
    const fs::path data = dir / "data";
    const fs::path script = dir / "writes.play";
    {
        // The enclosing block closes the stream, so the whole script is flushed before the program
        // reads it.
        std::ofstream out(script);
        // The 300 values come to about 300,000 bytes, well past the limit of 120 blocks of 1024
        // bytes (122,880) set below. The letter changes with each key (K0 holds a's, K1 b's, K26
        // a's again), so a value stored under a neighbouring key would be noticed.
        for (int i = 0; i < 300; ++i)
            out << "set-pref-string K" << i << " " << std::string(1000, 'a' + i % 26) << "\n";
    }
    // Writing past the limit normally kills the process with SIGXFSZ. Ignoring the signal, which
    // exec passes on to the program, turns that into a failed write, as on a full disk. exec also
    // makes the status read below the program's own.
    ProgramRun run = runShell("trap \"\" XFSZ; ulimit -f 120; exec $SHAADI --headless --assets " +
                              std::string(SHAADI_TEST_FIXTURES) + "/playscript" + " --data-dir " +
                              data.string() + " --trace --script " + script.string());
    EXPECT_EQ(run.status, 1) << run.output.substr(0, 4000);
    EXPECT_NE(run.output.find("the value could not be stored"), std::string::npos);
    // Each search resumes one character after the last hit, so a repeated notice would be counted
    // too.
    size_t notices = 0;
    for (size_t at = run.output.find("Progress could not be saved"); at != std::string::npos;
         at = run.output.find("Progress could not be saved", at + 1))
        ++notices;
    EXPECT_EQ(notices, 1u);

    // The trace prints a stored write as a line starting with the command itself, so this count is
    // also the index of the first write that failed.
    int acknowledged = 0;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("set-pref-string K")) ++acknowledged;
    ASSERT_GT(acknowledged, 0);
    ASSERT_LT(acknowledged, 300) << "the limit never bit; the test proves nothing";
    // Keeps the store's log lines out of the test's output. The echo is turned back on before the
    // assertion, which would leave the test early on failure.
    platform::log::setEchoToStderr(false);
    auto store = platform::openPreferenceStore(data / "prefs.sqlite");
    platform::log::setEchoToStderr(true);
    ASSERT_NE(store, nullptr);
    // The script stops at its first failure, so the acknowledged keys run from K0 without a gap.
    for (int i = 0; i < acknowledged; ++i) {
        ASSERT_EQ(store->getString("K" + std::to_string(i)), std::string(1000, 'a' + i % 26))
            << "write " << i << " was acknowledged but not stored";
    }
    // The other side of the boundary: with 70 acknowledged writes, K0 to K69 must be there and K70
    // must not, so a write reported as failed has left nothing behind.
    EXPECT_FALSE(store->hasKey("K" + std::to_string(acknowledged)));
}

// The data folder given as an empty word is a mistake, never the default folder.
TEST(CommandLineTest, AnEmptyDataFolderIsAUsageError) {
    // HOME points at a scratch folder and XDG_DATA_HOME is empty, so a fall-back to the default
    // would create .local/share/shaadi here, where the last check looks, and not in the real home.
    const fs::path home = tempDir("home");
    ProgramRun run =
        runShell("HOME=" + home.string() +
                 " XDG_DATA_HOME= $SHAADI --headless --run-seconds 0.1 --data-dir \"\" "
                 "--assets " +
                 std::string(SHAADI_TEST_FIXTURES) + "/playscript");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("--data-dir needs a path"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(home / ".local/share/shaadi")) << "the default folder was used";
}

// Started from a folder that was deleted since: without HOME or XDG_DATA_HOME there is no
// data folder, and a relative assets folder cannot be found; each says so and exits 2.
TEST(CommandLineTest, ADeletedCurrentFolderIsReportedNotAborted) {
    const fs::path dir = tempDir("gone");
    // The shell enters the folder and then removes it, so the program starts in a directory that
    // no longer has a path. The && chain keeps the program from starting if any step fails.
    const std::string inGone = "mkdir -p " + dir.string() + "/gone && cd " + dir.string() +
                               "/gone && rmdir " + dir.string() + "/gone && ";
    // The assets path is given and both variables are removed, which leaves the data folder as the
    // one thing that cannot be worked out.
    ProgramRun noData = runShell(inGone +
                                 "env -u HOME -u XDG_DATA_HOME $SHAADI --headless "
                                 "--run-seconds 0.1 --assets " +
                                 std::string(SHAADI_TEST_FIXTURES) + "/playscript");
    EXPECT_EQ(noData.status, 2) << noData.output;
    EXPECT_NE(noData.output.find("no data folder"), std::string::npos) << noData.output;

    // The reverse case: the data folder is given in full, so only the relative assets folder
    // depends on the deleted one.
    ProgramRun relative = runShell(inGone +
                                   "$SHAADI --headless --run-seconds 0.1 --assets "
                                   "assets --data-dir " +
                                   dir.string() + "/data");
    EXPECT_EQ(relative.status, 2) << relative.output;
    EXPECT_NE(relative.output.find("cannot be found (the current folder is gone)"),
              std::string::npos)
        << relative.output;
}
