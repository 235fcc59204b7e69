#include "lookbook/look_keeper.h"

#include <fmt/format.h>

#include <chrono>
#include <deque>
#include <future>

#include "core/game_constants.h"
#include "platform/display/picture.h"
#include "platform/scene/engine.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/system/log.h"

namespace lookbook {
namespace fs = std::filesystem;
namespace {

fs::path& currentDataDir() {
    static fs::path dir;
    return dir;
}

std::unique_ptr<LookKeeper>& installed() {
    static std::unique_ptr<LookKeeper> k;
    return k;
}

// Behind a picture without a backdrop.
constexpr platform::Color kIvory{1.0f, 0.965f, 0.914f, 1};

std::uint64_t fnv(std::uint64_t hash, const std::string& text) {
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return (hash ^ 0xff) * 1099511628211ull;
}

std::uint64_t contentHash(const core::FinishedLook& look) {
    std::uint64_t h = 14695981039346656037ull;
    h = fnv(h, look.screen);
    for (const core::LookSlot& slot : look.slots)
        h = fnv(fnv(fnv(h, slot.slot), slot.sprite), slot.shown ? "1" : "0");
    h = fnv(h, look.backdrop);
    h = fnv(h, look.playerScore ? std::to_string(*look.playerScore) : "-");
    h = fnv(h, look.opponentScore ? std::to_string(*look.opponentScore) : "-");
    h = fnv(fnv(h, look.result), look.opponent);
    return h;
}

bool sameOwner(const std::weak_ptr<char>& a, const std::weak_ptr<char>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

fs::path databaseIn(const fs::path& dir) {
    return dir / "prefs.sqlite";
}

fs::path looksFolderIn(const fs::path& dir) {
    return dir / "looks";
}

const fs::path& dataDir() {
    return currentDataDir();
}

std::unique_ptr<LookStore> openStore(std::string* error) {
    if (dataDir().empty()) {
        if (error) *error = "no data folder";
        return nullptr;
    }
    return LookStore::open(databaseIn(dataDir()), looksFolderIn(dataDir()), error);
}

namespace {

// What a look's picture shows, taken from the world while it stands: the sprites by value,
// so that the picture can be drawn on another thread while the scene goes on.
struct LookPicture {
    std::deque<platform::Sprite> sprites;
    std::vector<platform::Picture::SpriteDraw> draws;  // the backdrop first, then the subject
};

std::unique_ptr<LookPicture> takeLookPicture(const core::FinishedLook& look, std::string* error) {
    auto taken = std::make_unique<LookPicture>();
    auto add = [&](const platform::Picture::SpriteDraw& draw) {
        taken->sprites.push_back(*draw.sprite);
        platform::Picture::SpriteDraw own = draw;
        own.sprite = &taken->sprites.back();
        taken->draws.push_back(own);
    };
    const platform::SceneObject* backdrop = look.backdropObject;
    auto* renderer = backdrop ? backdrop->getComponent<platform::SpriteRenderer>() : nullptr;
    if (renderer && renderer->sprite && renderer->enabled()) {
        // The backdrop fills the picture, whatever the stage did with it.
        add({renderer->sprite,
             {0, 0, static_cast<float>(kPictureWidth), static_cast<float>(kPictureHeight)},
             renderer->color});
    }
    const platform::Rect region = platform::Picture::worldBoundsOf({look.subject}, 0.04f);
    if (!(region.w > 0 && region.h > 0)) {
        if (error) *error = "the subject shows nothing";
        return nullptr;
    }
    const platform::Rect box{0, 0, static_cast<float>(kPictureWidth),
                             static_cast<float>(kPictureHeight)};
    for (const platform::Picture::SpriteDraw& draw :
         platform::Picture::placeWorld({look.subject}, region, box))
        add(draw);
    return taken;
}

}  // namespace

// The two pictures a look is drawn into. They are made ahead (their memory mapped and cleared
// while the game goes on) and drawn into again by the next look.
struct LookKeeper::Canvas {
    std::unique_ptr<platform::Picture> picture;
    std::shared_ptr<platform::Picture> thumbnail;
};

namespace {

std::unique_ptr<LookKeeper::Canvas> makeCanvas(std::string* error) {
    auto canvas = std::make_unique<LookKeeper::Canvas>();
    canvas->picture = platform::Picture::create(kPictureWidth, kPictureHeight, error);
    if (!canvas->picture) return nullptr;
    // Drawing nothing starts the picture's sprite cache and its workers now, beside the game,
    // rather than on the look's way to the disk. The card only ever takes the picture.
    canvas->picture->drawSprites({});
    canvas->thumbnail = platform::Picture::create(kThumbnailWidth, kThumbnailHeight, error);
    if (!canvas->thumbnail) return nullptr;
    return canvas;
}

bool drawLookPicture(const LookPicture& taken, LookKeeper::Canvas& canvas,
                     const fs::path& pictureFile, const fs::path& thumbnailFile,
                     std::string* error) {
    platform::Picture& picture = *canvas.picture;
    picture.fill(kIvory);
    picture.drawSprites(taken.draws);
    // The card-size copy is scaled and written on a thread of its own while the picture is
    // written here; both only read the picture from now on.
    std::future<std::string> thumbnailWritten = std::async(
        std::launch::async, [&picture, thumbnail = canvas.thumbnail, thumbnailFile, pictureFile] {
            thumbnail->fill(kIvory);
            if (!thumbnail->drawPicture(picture,
                                        {0, 0, static_cast<float>(kThumbnailWidth),
                                         static_cast<float>(kThumbnailHeight)},
                                        true))
                return "the thumbnail of " + pictureFile.string() + " could not be drawn";
            std::string why;
            return thumbnail->savePng(thumbnailFile, &why) ? std::string() : why;
        });
    const bool pictureWritten = picture.savePng(pictureFile, error);
    const std::string thumbnailWhy = thumbnailWritten.get();
    if (!pictureWritten) return false;
    if (!thumbnailWhy.empty()) {
        if (error) *error = thumbnailWhy;
        return false;
    }
    return true;
}

}  // namespace

LookKeeper::LookKeeper(fs::path dir) : dataDir_(std::move(dir)) {
    // Pictures of a save cut short by a kill; a minute's age leaves another run's save alone.
    // Beside the game: on a new data folder the store's table is made first, a wait on the disk.
    swept_ = std::async(std::launch::async, [dir = dataDir_] {
        std::error_code ec;
        fs::create_directories(looksFolderIn(dir), ec);
        std::string why;
        if (auto store = LookStore::open(databaseIn(dir), looksFolderIn(dir), &why))
            store->sweepOrphans(60);
    });
}

void LookKeeper::sceneShown(int buildIndex) {
    namespace scene = core::scene;
    if (canvasMade_ || (buildIndex != scene::kDressup && buildIndex != scene::kMehndi &&
                        buildIndex != scene::kWeddingCake && buildIndex != scene::kStageDecor))
        return;
    // The first look's pictures are made now, beside the game, and not on its way to the disk:
    // a scene that can finish a look has started, and its look comes seconds later at least.
    canvasMade_ = true;
    spare_ = std::async(std::launch::async, [] {
        std::string why;
        return makeCanvas(&why);
    });
}

void LookKeeper::announce(const core::FinishedLook& look, double now) {
    if (!look.subject) return;
    const std::weak_ptr<char> finisher =
        look.finisher ? look.finisher->lifetime().watch() : std::weak_ptr<char>();
    if (finisher.expired() || !sameOwner(finisher, finisher_)) {
        finisher_ = finisher;
        finishedContents_.clear();
        ++serials_;
        finisherSerial_ = fmt::format("{}.{}", nowSeconds(), serials_);
    }
    const std::uint64_t hash = contentHash(look);
    for (std::uint64_t seen : finishedContents_)
        if (seen == hash) return;  // the popup opened again on the same look
    finishedContents_.push_back(hash);

    Pending pending;
    pending.look = look;
    pending.subject = look.subject;
    pending.backdrop = look.backdropObject;
    pending.look.subject = nullptr;
    pending.look.backdropObject = nullptr;
    pending.look.finisher = nullptr;
    pending.key = fmt::format("{:016x}-{}", hash, finisherSerial_);
    pending.due = now + kPictureDelay;
    pending_.push_back(std::move(pending));
}

LookKeeper::~LookKeeper() = default;

void LookKeeper::update(double now, bool flush) {
    for (size_t i = 0; i < pending_.size();) {
        if (!flush && pending_[i].due > now) {
            ++i;
            continue;
        }
        Pending pending = std::move(pending_[i]);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        start(pending, now);
    }
    for (size_t i = 0; i < drawing_.size();) {
        // The record lands at the same moment of game time however fast the picture was
        // made: a run under a seed keeps its looks frame for frame.
        const bool waiting =
            drawing_[i].recordDue > now ||
            (!waitForPictures_ &&
             drawing_[i].picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
        if (!flush && waiting) {
            ++i;
            continue;
        }
        Drawing drawing = std::move(drawing_[i]);
        drawing_.erase(drawing_.begin() + static_cast<std::ptrdiff_t>(i));
        finish(drawing);
    }
}

void LookKeeper::start(Pending& pending, double now) {
    if (!pending.subject) {
        platform::log::error(
            "The finished look was not kept: its screen closed before its picture");
        return;
    }
    if (swept_.valid()) swept_.wait();  // the looks folder is made there
    std::string why;
    Drawing drawing;
    drawing.store = LookStore::open(databaseIn(dataDir_), looksFolderIn(dataDir_), &why);
    if (!drawing.store) {
        platform::log::error("The finished look was not kept: " + why);
        return;
    }
    LookRecord& record = drawing.record;
    record.key = pending.key;
    record.screen = pending.look.screen;
    record.savedAt = nowSeconds();
    record.slots = pending.look.slots;
    record.backdrop = pending.look.backdrop;
    record.playerScore = pending.look.playerScore;
    record.opponentScore = pending.look.opponentScore;
    record.result = pending.look.result;
    record.opponent = pending.look.opponent;
    const std::string stem = fmt::format("look-{}-{}", record.savedAt, pending.key.substr(0, 16));
    record.picture = stem + ".png";
    record.thumbnail = stem + ".card.png";

    core::FinishedLook shown = pending.look;
    shown.subject = pending.subject.get();
    shown.backdropObject = pending.backdrop.get();
    std::shared_ptr<const LookPicture> taken = takeLookPicture(shown, &why);
    if (!taken) {
        platform::log::error("The finished look was not kept: " + why);
        return;
    }
    // Drawing and writing the files (synced to the disk) takes longer than a frame: it runs
    // beside the game, which goes on meanwhile, in the spare pictures if there are any.
    drawing.picture = std::async(
        std::launch::async,
        [taken, spare = std::move(spare_), picture = drawing.store->pathOf(record.picture),
         thumbnail = drawing.store->pathOf(record.thumbnail)]() mutable {
            Drawn drawn;
            if (spare.valid()) drawn.canvas = spare.get();
            if (!drawn.canvas) drawn.canvas = makeCanvas(&drawn.error);
            if (drawn.canvas &&
                !drawLookPicture(*taken, *drawn.canvas, picture, thumbnail, &drawn.error) &&
                drawn.error.empty())
                drawn.error = "the picture could not be drawn";
            return drawn;
        });
    drawing.recordDue = now + kPictureTime;
    drawing_.push_back(std::move(drawing));
}

void LookKeeper::finish(Drawing& drawing) {
    Drawn drawn = drawing.picture.get();
    // The next look draws into these pictures again.
    if (drawn.canvas && !spare_.valid()) {
        std::promise<std::unique_ptr<Canvas>> ready;
        ready.set_value(std::move(drawn.canvas));
        spare_ = ready.get_future();
    }
    std::string why = std::move(drawn.error);
    if (!why.empty()) {
        platform::log::error("The finished look was not kept: " + why);
        return;
    }
    const std::optional<std::int64_t> id = drawing.store->insert(drawing.record, &why);
    if (!id) {
        platform::log::error("The finished look was not kept: " + why);
        return;
    }
    kept_.push_back(*id);
    platform::log::info(
        fmt::format("Lookbook: kept look {} from the {} screen", *id, drawing.record.screen));
}

void installLookKeeping(platform::Engine& engine, const fs::path& dir) {
    currentDataDir() = dir;
    installed() = std::make_unique<LookKeeper>(dir);
    core::setFinishedLookListener([&engine](const core::FinishedLook& look) {
        if (LookKeeper* k = keeper()) k->announce(look, engine.time());
    });
    engine.addFrameStartHook([&engine](double now) {
        if (LookKeeper* k = keeper()) {
            k->sceneShown(engine.activeSceneIndex());
            k->update(now);
        }
    });
}

void stopLookKeeping() {
    core::setFinishedLookListener(nullptr);
    // A look whose picture was still to come is kept as the scene stands now.
    if (LookKeeper* k = keeper()) k->update(0, true);
    installed().reset();
}

LookKeeper* keeper() {
    return installed().get();
}

}  // namespace lookbook
