#pragma once
// The lookbook (scene 9): every kept look as a card in a scrolling grid, newest first, with its
// date, screen and result. A card opens the look full size with its items, to export as a
// picture card or delete (after a confirmation). With no looks yet a friendly line and a play
// button show instead. Card pictures are given to the cards near the view only, at card size.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lookbook/look_store.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

class LookbookScreen : public platform::Component {
  public:
    // The grid: three cards a row, in canvas units.
    static constexpr int kColumns = 3;
    static constexpr float kCardWidth = 320;
    static constexpr float kCardHeight = 620;
    static constexpr float kColumnStep = 340;
    static constexpr float kRowStep = 650;
    static constexpr float kTopPadding = 20;
    // Rows beyond the view on each side that keep their pictures.
    static constexpr int kPreloadRows = 1;

    void readFields(platform::FieldReader& fields) override;
    void start() override;

    // Bound to every card: the card pressed is the input's current selection.
    void OpenCard();
    void CloseDetail();
    void Export_btn();
    void Delete_btn();
    void DeleteYes();
    void DeleteNo();
    void Back_btn();
    void Play_fun();

    platform::Handle<platform::ScrollView> Grid;
    platform::Handle<platform::SceneObject> Content;
    platform::Handle<platform::SceneObject> Empty;
    platform::Handle<platform::SceneObject> Detail;
    platform::Handle<platform::SceneObject> DetailPicture;
    platform::Handle<platform::SceneObject> DetailTitle;
    platform::Handle<platform::SceneObject> DetailDate;
    platform::Handle<platform::SceneObject> DetailItems;
    platform::Handle<platform::SceneObject> DetailStatus;
    platform::Handle<platform::SceneObject> ConfirmDelete;
    const platform::Sprite* cardFrame = nullptr;

    // For tests and the benchmark.
    size_t cardCount() const { return cards_.size(); }
    size_t picturesGiven() const;
    std::optional<std::int64_t> shownLook() const { return shown_; }

  private:
    void update() override;
    void buildGrid();
    void showPicturesNearView();
    const platform::Sprite* pictureSprite(const std::string& file, int width, int height);
    const lookbook::LookRecord* recordOf(std::int64_t id) const;

    struct Card {
        std::int64_t id = 0;
        platform::Handle<platform::SceneObject> object;
        platform::UiImage* picture = nullptr;
        const platform::Sprite* sprite = nullptr;  // made once the card first nears the view
    };
    std::unique_ptr<lookbook::LookStore> store_;
    std::vector<lookbook::LookRecord> looks_;
    std::vector<Card> cards_;
    // Sprites of picture files outside the assets folder; they live as long as the screen.
    std::deque<platform::Sprite> sprites_;
    std::optional<std::int64_t> shown_;
    float lastScroll_ = -1;
};
