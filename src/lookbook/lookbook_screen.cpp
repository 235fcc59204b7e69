/*
 * Shows the kept looks as a grid of cards and runs the detail panel with its export and delete
 * buttons. buildGrid reads the store's records into looks_ and makes one card for each in the same
 * order, so an index into cards_ is also an index into looks_. update watches the scroll position
 * and has pictures handed to the cards near the view. The detail handlers share shown_, the id of
 * the open look, and find its record again through recordOf, because a rebuild replaces looks_.
 */
#include "lookbook/lookbook_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/game_constants.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "lookbook/look_card.h"
#include "lookbook/look_keeper.h"
#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/ui/layout.h"

namespace {

namespace fs = std::filesystem;

constexpr platform::Color kMaroon{0.478f, 0.122f, 0.239f, 1};
constexpr platform::Color kInk{0.29f, 0.102f, 0.173f, 1};

// Anchors and pivot sit at the top centre, so y is 0 at the parent's top edge and falls below zero
// further down; callers therefore pass offsets such as -16.
platform::CanvasRect& topAnchored(platform::SceneObject& object, platform::Vec2 size,
                                  platform::Vec2 at) {
    auto* rect = object.addComponent<platform::CanvasRect>();
    rect->anchorMin = rect->anchorMax = {0.5f, 1};
    rect->pivot = {0.5f, 1};
    rect->size = size;
    object.setLocalPosition({at.x, at.y, 0});
    return *rect;
}

void addText(platform::Engine& engine, platform::SceneObject& parent, const char* name,
             const std::string& text, float size, bool bold, platform::Vec2 box, float y) {
    platform::SceneObject* object = engine.createObject(name, &parent);
    topAnchored(*object, box, {0, y});
    auto* label = object->addComponent<platform::TextLabel>();
    label->text = text;
    label->fontSize = size;
    label->bold = bold;
    label->color = bold ? kMaroon : kInk;
}

// An unset handle or an object without a TextLabel is passed over, so a scene may leave out any of
// the detail texts.
void setText(const platform::Handle<platform::SceneObject>& object, const std::string& text) {
    auto* label = object ? object->getComponent<platform::TextLabel>() : nullptr;
    if (label) label->text = text;
}

void setActive(const platform::Handle<platform::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// The theme word is stored before the load is requested, so it is in place by the time the next
// scene starts.
void leaveThroughLoading(std::string_view themeWord) {
    GameManager::Instance().themeName = std::string(themeWord);
    platform::Engine::current().loadSceneAsync(core::scene::kLoading);
}

// The card's look id, from its name "Card<id>".
std::optional<std::int64_t> cardIdOf(const platform::SceneObject* card) {
    if (!card || !card->name().starts_with("Card")) return std::nullopt;
    // stoll throws when no digits follow "Card" or the number does not fit; both count as no card.
    // It stops at the first non-digit, so "Card12x" gives 12.
    try {
        return std::stoll(card->name().substr(4));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void LookbookScreen::readFields(platform::FieldReader& fields) {
    fields.read("Grid", Grid);
    fields.read("Content", Content);
    fields.read("Empty", Empty);
    fields.read("Detail", Detail);
    fields.read("DetailPicture", DetailPicture);
    fields.read("DetailTitle", DetailTitle);
    fields.read("DetailDate", DetailDate);
    fields.read("DetailItems", DetailItems);
    fields.read("DetailStatus", DetailStatus);
    fields.read("ConfirmDelete", ConfirmDelete);
    fields.read("cardFrame", cardFrame);
}

// A store that cannot be opened leaves store_ null. buildGrid then works with no looks and shows
// the Empty object, and export and delete do nothing.
void LookbookScreen::start() {
    std::string why;
    store_ = lookbook::openStore(&why);
    if (!store_) platform::log::error("Lookbook: the kept looks cannot be read: " + why);
    buildGrid();
}

// Runs at start and again after a delete, so the old card objects are destroyed first. Both looks_
// and cards_ are replaced, which ends the life of any record pointer taken earlier.
void LookbookScreen::buildGrid() {
    for (Card& card : cards_)
        if (card.object) engine().destroy(card.object.get());
    cards_.clear();
    std::string why;
    looks_ = store_ ? store_->list(&why) : std::vector<lookbook::LookRecord>{};
    if (!why.empty()) platform::log::error("Lookbook: the kept looks cannot be read: " + why);
    setActive(Empty, looks_.empty());
    if (Grid && Grid->sceneObject()) Grid->sceneObject()->setActive(!looks_.empty());
    platform::SceneObject* content = Content.get();
    if (!content) return;
    // Rounds up to whole rows: 7 looks give (7 + 2) / 3 = 3 rows and a content height of 20 + 3 *
    // 650 = 1970.
    const int rows = (static_cast<int>(looks_.size()) + kColumns - 1) / kColumns;
    if (auto* rect = content->getComponent<platform::CanvasRect>())
        rect->size.y = kTopPadding + static_cast<float>(rows) * kRowStep;
    cards_.reserve(looks_.size());
    for (size_t i = 0; i < looks_.size(); ++i) {
        const lookbook::LookRecord& look = looks_[i];
        // Columns 0, 1, 2 become -1, 0, 1 around the centre. Index 4 gives column 0 and row 1, so
        // its card sits at x 0, y -670. The - 1 fits three columns only and must change with
        // kColumns.
        const float column = static_cast<float>(static_cast<int>(i) % kColumns) - 1;
        const float row = static_cast<float>(static_cast<int>(i) / kColumns);
        // The id travels in the object's name, since OpenCard takes no argument and reads it back
        // through cardIdOf.
        platform::SceneObject* card =
            engine().createObject(fmt::format("Card{}", look.id), content);
        topAnchored(*card, {kCardWidth, kCardHeight},
                    {column * kColumnStep, -(kTopPadding + row * kRowStep)});
        auto* frame = card->addComponent<platform::UiImage>();
        frame->setSprite(cardFrame);
        auto* button = card->addComponent<platform::Button>();
        if (auto open = platform::OpBinding::resolve("LookbookScreen.OpenCard"))
            button->onClick.push_back(*open);
        platform::SceneObject* picture = engine().createObject("Picture", card);
        topAnchored(*picture, {288, 512}, {0, -16});
        auto* image = picture->addComponent<platform::UiImage>();
        // The picture takes no clicks, so that the card, which has the button and the id in its
        // name, is what gets pressed. It stays disabled until showPicturesNearView has a sprite
        // for it.
        image->clickTarget = false;
        image->setEnabled(false);
        addText(engine(), *card, "Screen", lookbook::screenTitle(look.screen), 26, true, {300, 36},
                -532);
        addText(engine(), *card, "Result",
                lookbook::resultLine(look) + " · " + lookbook::formatShortDate(look.savedAt), 19,
                false, {304, 30}, -568);
        cards_.push_back({look.id, card, image, nullptr});
    }
    // New cards have no pictures yet, and a rebuild can leave the scroll where it was. The direct
    // call fills them now instead of waiting for update to notice a move.
    lastScroll_ = -1;
    showPicturesNearView();
}

// Cards and images keep the returned pointer, so sprites_ must not move its elements as it grows.
// A deque's push_back guarantees that; a vector would leave the earlier pointers dangling.
const platform::Sprite* LookbookScreen::pictureSprite(const std::string& file, int width,
                                                      int height) {
    platform::Sprite sprite;
    sprite.file = store_ ? store_->pathOf(file) : fs::path(file);
    sprite.name = sprite.file.stem().string();
    sprite.width = width;
    sprite.height = height;
    sprites_.push_back(std::move(sprite));
    return &sprites_.back();
}

void LookbookScreen::update() {
    // Picture work is done only when the content has moved since the last pass, so an idle grid
    // costs one comparison a frame.
    const float scroll = Content ? Content->localPosition().y : 0;
    if (scroll != lastScroll_) showPicturesNearView();
}

void LookbookScreen::showPicturesNearView() {
    platform::SceneObject* content = Content.get();
    platform::SceneObject* view = Grid ? Grid->sceneObject() : nullptr;
    if (!content || !view) return;
    lastScroll_ = content->localPosition().y;
    const float viewHeight = platform::canvasRectOf(*view).h;
    // With the scroll at 1320 and a view 1300 high, first is floor(1300 / 650) = 2 and last is
    // floor(2620 / 650) = 4, so with one preload row on each side rows 1 to 5 keep pictures. At
    // scroll 0 first is -1, which matches no card and does no harm.
    const int first = static_cast<int>(std::floor((lastScroll_ - kTopPadding) / kRowStep));
    const int last = static_cast<int>(std::floor((lastScroll_ + viewHeight) / kRowStep));
    for (size_t i = 0; i < cards_.size(); ++i) {
        Card& card = cards_[i];
        const int row = static_cast<int>(i) / kColumns;
        const bool near = row >= first - kPreloadRows && row <= last + kPreloadRows;
        if (near && !card.sprite)
            card.sprite = pictureSprite(looks_[i].thumbnail, lookbook::kThumbnailWidth,
                                        lookbook::kThumbnailHeight);
        // A card far from the view draws no picture, so its texture can leave the cache.
        if (card.picture) {
            card.picture->setSprite(near ? card.sprite : nullptr);
            card.picture->setEnabled(near && card.sprite);
        }
    }
}

// Cards outside the range have had their sprite set to null, so this counts just those served by
// the last showPicturesNearView.
size_t LookbookScreen::picturesGiven() const {
    return static_cast<size_t>(std::count_if(cards_.begin(), cards_.end(), [](const Card& c) {
        return c.picture && c.picture->sprite();
    }));
}

// The result points into looks_ and is good only until the next buildGrid.
const lookbook::LookRecord* LookbookScreen::recordOf(std::int64_t id) const {
    for (const lookbook::LookRecord& look : looks_)
        if (look.id == id) return &look;
    return nullptr;
}

void LookbookScreen::OpenCard() {
    // A selection that is no card, or an id not found in looks_, ends the call before the sound
    // and leaves the panel as it was.
    const std::optional<std::int64_t> id = cardIdOf(engine().input().currentSelection());
    const lookbook::LookRecord* look = id ? recordOf(*id) : nullptr;
    if (!look) return;
    core::playSfx(&SoundManager::select_clip);
    shown_ = look->id;
    if (auto* image = DetailPicture ? DetailPicture->getComponent<platform::UiImage>() : nullptr)
        image->setSprite(
            pictureSprite(look->picture, lookbook::kPictureWidth, lookbook::kPictureHeight));
    setText(DetailTitle,
            lookbook::screenTitle(look->screen) + "  ·  " + lookbook::resultLine(*look));
    // An empty opponent drops the whole "against" part together with its separator.
    setText(DetailDate, (look->opponent.empty() ? "" : "against " + look->opponent + "  ·  ") +
                            lookbook::formatSavedAt(look->savedAt));
    std::string items;
    for (const std::string& name :
         lookbook::itemsOf(*look, lookbook::ItemNames::load(engine().assets().root())))
        items += (items.empty() ? "" : "  ·  ") + name;
    setText(DetailItems, items);
    // Clears the message that an export of an earlier look may have left.
    setText(DetailStatus, "");
    setActive(Detail, true);
}

// The confirmation is hidden along with the panel, or it could still be active when the next look
// is opened.
void LookbookScreen::CloseDetail() {
    core::playSfx(&SoundManager::select_clip);
    setActive(ConfirmDelete, false);
    setActive(Detail, false);
    shown_.reset();
}

// Needs an open look and a store. From there on each outcome, a missing folder, a failed write or
// the saved path, is shown in DetailStatus and logged.
void LookbookScreen::Export_btn() {
    const lookbook::LookRecord* look = shown_ ? recordOf(*shown_) : nullptr;
    if (!look || !store_) return;
    core::playSfx(&SoundManager::select_clip);
    const fs::path folder = lookbook::picturesFolder();
    if (folder.empty()) {
        setText(DetailStatus, "No pictures folder to save to");
        platform::log::error("Lookbook: no pictures folder (HOME and XDG_PICTURES_DIR are unset)");
        return;
    }
    std::string why;
    const auto written = lookbook::exportCard(*store_, *look, engine().assets().root(),
                                              folder / lookbook::cardFileName(*look), &why);
    if (!written) {
        setText(DetailStatus, "Not saved: " + why);
        platform::log::error(fmt::format("Lookbook: look {} was not exported: {}", look->id, why));
        return;
    }
    setText(DetailStatus, "Saved to " + written->string());
    platform::log::info(
        fmt::format("Lookbook: exported look {} to {}", look->id, written->string()));
}

void LookbookScreen::Delete_btn() {
    if (!shown_) return;
    core::playSfx(&SoundManager::select_clip);
    setActive(ConfirmDelete, true);
}

// Whether or not the removal worked, the panel closes and the grid is read again from the store,
// so the cards show what it really holds. shown_ is reset only after the log lines that use it.
void LookbookScreen::DeleteYes() {
    setActive(ConfirmDelete, false);
    if (!shown_ || !store_) return;
    core::playSfx(&SoundManager::select_clip);
    std::string why;
    if (store_->remove(*shown_, &why)) {
        platform::log::info(fmt::format("Lookbook: deleted look {}", *shown_));
    } else {
        platform::log::error(fmt::format("Lookbook: look {} was not deleted: {}", *shown_, why));
    }
    setActive(Detail, false);
    shown_.reset();
    buildGrid();
}

void LookbookScreen::DeleteNo() {
    core::playSfx(&SoundManager::select_clip);
    setActive(ConfirmDelete, false);
}

void LookbookScreen::Back_btn() {
    core::playSfx(&SoundManager::select_clip);
    leaveThroughLoading(core::theme::kHome);
}

void LookbookScreen::Play_fun() {
    core::playSfx(&SoundManager::select_clip);
    leaveThroughLoading(core::theme::kSelection);
}
