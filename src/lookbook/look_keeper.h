#pragma once
// Keeps every finished look: a picture of the subject on its backdrop and a row in the look
// store. A look is drawn a moment after it is announced (the completion popup's bounce has
// settled by then) and kept once, however often its screen announces it again.
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/finished_look.h"
#include "lookbook/look_store.h"
#include "platform/scene/handle.h"

namespace platform {
class Engine;
}

namespace lookbook {

// The picture a look keeps, and the card-size copy the gallery shows.
inline constexpr int kPictureWidth = 540;
inline constexpr int kPictureHeight = 960;
inline constexpr int kThumbnailWidth = 288;
inline constexpr int kThumbnailHeight = 512;
// Game seconds between the announcement and the picture.
inline constexpr double kPictureDelay = 1.2;
// Game seconds from the picture to its record: the picture is drawn and written beside the
// game meanwhile, and the record waits for it then if it is not done yet (see
// LookKeeper::setWaitForPictures).
inline constexpr double kPictureTime = 0.25;

// Where a data folder keeps its looks.
std::filesystem::path databaseIn(const std::filesystem::path& dataDir);
std::filesystem::path looksFolderIn(const std::filesystem::path& dataDir);
// The data folder of the running game (set by installLookKeeping); empty before.
const std::filesystem::path& dataDir();
// The look store of the running game's data folder, or null with *error set.
std::unique_ptr<LookStore> openStore(std::string* error);

class LookKeeper {
  public:
    explicit LookKeeper(std::filesystem::path dataDir);
    LookKeeper(const LookKeeper&) = delete;
    LookKeeper& operator=(const LookKeeper&) = delete;
    // Waits for the pictures still being drawn; their looks are not kept (flush first).
    ~LookKeeper();
    // The scene of that build index shows. The pictures looks are drawn into are made when the
    // first scene that can finish a look starts, so that a run that finishes none makes none.
    void sceneShown(int buildIndex);
    // Takes the announcement; a look already kept (or on its way) from the same screen is
    // not taken again.
    void announce(const core::FinishedLook& look, double now);
    // Takes the pictures whose moment has come and keeps the looks whose pictures are made
    // (all of them, waiting for their pictures, when `flush`).
    void update(double now, bool flush = false);
    // Whether a record waits for its picture at its moment (a run in steady game time keeps
    // its looks frame for frame), or is kept at the first frame after it whose picture is done
    // (a window, where a frame must not wait on the disk).
    void setWaitForPictures(bool wait) { waitForPictures_ = wait; }
    // Looks kept by this run, in order.
    const std::vector<std::int64_t>& kept() const { return kept_; }

    struct Canvas;

  private:
    struct Pending {
        core::FinishedLook look;  // pointers cleared; the handles below stand for them
        platform::Handle<platform::SceneObject> subject;
        platform::Handle<platform::SceneObject> backdrop;
        std::string key;
        double due = 0;
    };
    struct Drawn {
        std::string error;  // why the picture failed; empty once it is written
        std::unique_ptr<Canvas> canvas;
    };
    struct Drawing {
        std::unique_ptr<LookStore> store;
        LookRecord record;
        std::future<Drawn> picture;
        double recordDue = 0;
    };
    void start(Pending& pending, double now);
    void finish(Drawing& drawing);

    std::filesystem::path dataDir_;
    std::vector<Pending> pending_;
    std::vector<Drawing> drawing_;
    // The screen that finished the last look, and the contents it finished.
    std::weak_ptr<char> finisher_;
    std::string finisherSerial_;
    std::vector<std::uint64_t> finishedContents_;
    std::uint64_t serials_ = 0;
    std::vector<std::int64_t> kept_;
    bool waitForPictures_ = true;
    // Pictures ready for the next look to be drawn into (made ahead, or left by the last).
    std::future<std::unique_ptr<Canvas>> spare_;
    bool canvasMade_ = false;  // made ahead once; from then on each look leaves them
    std::future<void> swept_;  // the pictures left without a look, cleared at the start
};

// Sets the data folder, sweeps pictures left without a look, and keeps every look the
// screens of `engine` finish from now on. Once per engine.
void installLookKeeping(platform::Engine& engine, const std::filesystem::path& dataDir);
// Stops keeping looks (the listener goes); what is pending is kept first.
void stopLookKeeping();
// The keeper installed, or null.
LookKeeper* keeper();

}  // namespace lookbook
