// Exporting a look as a picture card, in the game and from the command line: never over a file
// that is there, and every refusal one clear line with exit status 2.
#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "app/look_commands.h"
#include "lookbook/look_card.h"
#include "lookbook_fixture.h"
#include "program_run.h"

namespace lookbook_test {
namespace {

using program_run::ProgramRun;
using program_run::runShaadiErrorsApart;

// Gives each test a saved game with two looks, in a folder named after the test so that tests do
// not share files. The list is newest first: `looks_[0]` wears lehenga 5, and `looks_[1]` is the
// older look in the starting outfit.
class LookExportTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = freshDir(testing::UnitTest::GetInstance()->current_test_info()->name());
        makeSavedGame(dir_);
        LookWorld world(dir_);
        world.announce();
        world.keepPending();
        // A change of clothes between the two saves makes the looks differ, so a test can tell
        // them apart.
        world.wear("sprites/dressup/worn/lehenga_05.svg");
        world.announce();
        world.keepPending();
        store_ = openLooks(dir_);
        looks_ = store_->list();
        // Stops here if a save is missing, because the tests index `looks_[0]` and `looks_[1]`
        // unchecked.
        ASSERT_EQ(looks_.size(), 2u);
    }
    void TearDown() override {
        // The store is closed first, so that its files are no longer in use when the folder is
        // deleted.
        store_.reset();
        fs::remove_all(dir_);
    }
    std::string dataDir() const { return "--data-dir " + dir_.string(); }

    fs::path dir_;
    std::unique_ptr<lookbook::LookStore> store_;
    std::vector<lookbook::LookRecord> looks_;
};

TEST_F(LookExportTest, ACardNeverReplacesAFileButTakesTheNextFreeName) {
    const fs::path out = dir_ / "pictures" / "look.png";
    std::string why;
    // The same target is asked for three times: numbering starts at 2 and goes before the
    // extension.
    const std::vector<std::string> expected = {"look.png", "look (2).png", "look (3).png"};
    for (const std::string& name : expected) {
        const auto written = lookbook::exportCard(*store_, looks_[0], SHAADI_ASSETS, out, &why);
        ASSERT_TRUE(written) << why;
        EXPECT_EQ(written->filename().string(), name);
    }
    // The first card is still the first card, and each is a whole portrait picture.
    SDL_Surface* card = IMG_Load(out.c_str());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->w, lookbook::kCardWidth);
    EXPECT_EQ(card->h, lookbook::kCardHeight);
    SDL_FreeSurface(card);
    // A file the player put there is left exactly as it was.
    const fs::path theirs = dir_ / "pictures" / "mine.png";
    // The unnamed stream closes with this statement, so the text is on disk before the export
    // looks at the name.
    std::ofstream(theirs) << "the player's own picture";
    const auto written = lookbook::exportCard(*store_, looks_[0], SHAADI_ASSETS, theirs, &why);
    ASSERT_TRUE(written) << why;
    EXPECT_EQ(written->filename().string(), "mine (2).png");
    EXPECT_EQ(fileBytes(theirs), "the player's own picture");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_ / "pictures")) ++files;
    // Three cards called look, the player's mine.png and the card "mine (2).png" make five;
    // anything more is a leftover of the writing.
    EXPECT_EQ(files, 5u) << "a temporary file was left behind";
}

TEST_F(LookExportTest, TheCardListsTheItemsByTheNamesPlayersRead) {
    const auto names = lookbook::ItemNames::load(SHAADI_ASSETS);
    // Uses the older look, and compares the whole list, so an extra entry for the backdrop would
    // fail as surely as a missing item.
    EXPECT_EQ(lookbook::itemsOf(looks_[1], names),
              (std::vector<std::string>{"Fair skin tone", "Rani pink lehenga"}))
        << "the oldest look wears lehenga 3 on the default backdrop, which is no item";
}

TEST_F(LookExportTest, TheCommandLineListsTheLooksNewestFirst) {
    // Errors are captured apart from the output, so the output can be checked line by line without
    // messages mixed in.
    const ProgramRun run = runShaadiErrorsApart("--list-looks " + dataDir());
    EXPECT_EQ(run.status, 0) << run.errors;
    std::istringstream lines(run.output);
    std::vector<std::string> ids;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.find("\twedding\tFinished"), std::string::npos) << line;
        // Fields are separated by tabs and the id is the first, so everything before the first tab
        // is the id.
        ids.push_back(line.substr(0, line.find('\t')));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{std::to_string(looks_[0].id),
                                             std::to_string(looks_[1].id)}));

    // Points at a folder with no saved game. Listing is a read, so it must report no looks and
    // still succeed, without creating the database.
    const fs::path empty = dir_ / "empty";
    const ProgramRun none = runShaadiErrorsApart("--list-looks --data-dir " + empty.string());
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.output, "No looks kept yet.\n");
    EXPECT_FALSE(fs::exists(lookbook::databaseIn(empty))) << "listing made a saved game";
}

TEST_F(LookExportTest, TheCommandLineExportsAndRefusesBadRequestsInOneLine) {
    const fs::path file = dir_ / "out" / "card.png";
    // The data folder comes before the command here and after it in the listing test; both orders
    // have to work.
    const ProgramRun ok = runShaadiErrorsApart(dataDir() + " --export-look " +
                                               std::to_string(looks_[0].id) + " " + file.string());
    EXPECT_EQ(ok.status, 0) << ok.errors;
    EXPECT_EQ(ok.output, file.string() + "\n");
    EXPECT_TRUE(fs::exists(file));
    const ProgramRun again = runShaadiErrorsApart(
        dataDir() + " --export-look " + std::to_string(looks_[0].id) + " " + file.string());
    // The second export prints the name it really used, not the one asked for, so the caller can
    // find the file.
    EXPECT_EQ(again.output, (dir_ / "out" / "card (2).png").string() + "\n");

    // A plain file where a folder is needed makes creating the folder fail for any user, which a
    // permission change would not do for root.
    std::ofstream(dir_ / "a-file") << "not a folder";
    struct Case {
        std::string args;
        std::string says;
    };
    // 9999 is a well-formed id that no look has, while "abc", 0 and -3 are no ids at all, hence
    // the two different messages.
    const std::vector<Case> cases = {
        {"--export-look 9999 x.png", "shaadi: there is no look 9999"},
        {"--export-look abc x.png", "shaadi: --export-look expects a look id"},
        {"--export-look 0 x.png", "shaadi: --export-look expects a look id"},
        {"--export-look -3 x.png", "shaadi: --export-look expects a look id"},
        {"--export-look " + std::to_string(looks_[0].id) + " " +
             (dir_ / "a-file" / "card.png").string(),
         "shaadi: cannot create the folder " + (dir_ / "a-file").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ProgramRun run = runShaadiErrorsApart(dataDir() + " " + c.args);
        EXPECT_EQ(run.status, 2);
        // Only the start is compared, so the line may go on with further detail; the count below
        // still holds it to a single line.
        EXPECT_TRUE(run.errors.starts_with(c.says)) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_EQ(run.output, "");
    }
}

// The whole text has to be the number. Functions such as std::stoll would read 4 from both "4x"
// and " 4", so these cases guard against a plain call to them. The 20 nines lie beyond the 64-bit
// maximum of about 9.2e18 and must give nullopt, not a wrapped or clamped id.
TEST(LookIdTest, OnlyAPositiveNumberIsALookId) {
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {"1", 1},
        {"42", 42},
        {"0", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"4x", std::nullopt},
        {" 4", std::nullopt},
        {"99999999999999999999", std::nullopt}};
    for (const auto& [text, id] : cases) EXPECT_EQ(app::parseLookId(text), id) << text;
}

}  // namespace
}  // namespace lookbook_test
