// Sprite sizes kept between runs: read from several threads at once, they stand for a file
// only while it keeps its size and modification time, and a damaged index costs nothing but a
// log line and a fresh read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data/assets.h"
#include "platform/system/log.h"
#include "scratch_dir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class SpriteSizeIndexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setEchoToStderr(false);
        log::clear();
        fs::create_directories(root_ / "assets/sprites");
        // Enough sprites for the read to go on several threads.
        for (int i = 0; i < 80; ++i) {
            const std::string side = std::to_string(10 + i);
            write("sprites/s" + std::to_string(i) + ".svg",
                  "<svg width=\"" + side + "\" height=\"" + side + "\"></svg>");
            paths_.push_back("sprites/s" + std::to_string(i) + ".svg");
        }
    }
    void write(const std::string& path, const std::string& text) {
        std::ofstream(root_ / "assets" / path, std::ios::binary) << text;
    }
    fs::path index() const { return root_ / "cache/sprite-sizes"; }

    // The sizes a run reads, each "WxH", by path; the run ends (its index written) on return.
    std::map<std::string, std::string> run() {
        Assets assets(root_ / "assets");
        assets.keepSizesIn(index());
        std::map<std::string, std::string> sizes;
        for (const auto& sprite : assets.readSprites(paths_, 4).sprites)
            sizes[sprite->path] =
                std::to_string(sprite->width) + "x" + std::to_string(sprite->height);
        return sizes;
    }

    scratch::ScratchDir scratch_{"shaadi-sizes"};
    const fs::path root_ = scratch_.path();
    std::vector<std::string> paths_;
};

TEST_F(SpriteSizeIndexTest, AKeptSizeStandsForItsFileUntilTheFileChanges) {
    const std::map<std::string, std::string> first = run();
    ASSERT_EQ(first.size(), paths_.size());
    EXPECT_EQ(first.at("sprites/s3.svg"), "13x13");
    ASSERT_TRUE(fs::exists(index()));

    // Same length, same modification time, another size: only the index can say 13x13 now.
    const fs::path file = root_ / "assets/sprites/s3.svg";
    const fs::file_time_type modified = fs::last_write_time(file);
    write("sprites/s3.svg", "<svg width=\"31\" height=\"31\"></svg>");
    fs::last_write_time(file, modified);
    EXPECT_EQ(run(), first) << "the sizes came from the index, not the files";

    // A new modification time: the file is read again and its entry replaced.
    const fs::file_time_type touched = modified + std::chrono::seconds(2);
    fs::last_write_time(file, touched);
    std::map<std::string, std::string> changed = run();
    EXPECT_EQ(changed.at("sprites/s3.svg"), "31x31");
    changed["sprites/s3.svg"] = "13x13";
    EXPECT_EQ(changed, first);
    write("sprites/s3.svg", "<svg width=\"13\" height=\"13\"></svg>");
    fs::last_write_time(file, touched);
    EXPECT_EQ(run().at("sprites/s3.svg"), "31x31") << "the replaced entry was kept";
    EXPECT_FALSE(log::contains("sprite size index"));
}

TEST_F(SpriteSizeIndexTest, ADamagedIndexIsReadAroundAndWrittenAnew) {
    const std::map<std::string, std::string> sizes = run();
    std::stringstream whole;
    whole << std::ifstream(index(), std::ios::binary).rdbuf();
    const std::string good = whole.str();
    ASSERT_GT(good.size(), 100u);
    for (const std::string& damaged : {
             std::string("not an index at all\n"),
             good.substr(0, good.size() - 7),                           // cut short mid-line
             good.substr(0, good.find('\n') + 1) + "12 x 5 5 a.svg\n",  // a word for a number
             good.substr(0, good.find('\n') + 1) + "0 0 10 10 zero.svg\n",
             std::string(),
         }) {
        std::ofstream(index(), std::ios::binary | std::ios::trunc) << damaged;
        log::clear();
        EXPECT_EQ(run(), sizes) << damaged;
        EXPECT_TRUE(log::contains("is damaged; sizes are read from the sprites")) << damaged;
        log::clear();
        EXPECT_EQ(run(), sizes) << damaged;
        EXPECT_FALSE(log::contains("is damaged")) << "written anew after: " << damaged;
    }
}

}  // namespace
