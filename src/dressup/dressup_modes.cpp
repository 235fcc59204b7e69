// Switching between dress-up and makeup mode, previewing the look and submitting it: to the
// wedding challenge's celebration and complete popup, or to the countdown before judging.
#include <string>

#include "core/analytics_events.h"
#include "core/game_constants.h"
#include "core/game_manager.h"
#include "core/items.h"
#include "core/sound_manager.h"
#include "dressup/dressup_finished_look.h"
#include "dressup/dressup_script.h"
#include "dressup/makeup_script.h"
#include "platform/scene/engine.h"
#include "platform/sprites/sprite_renderer.h"

namespace {

// Where the stage "Bg" sits and how far it is scaled for each view; every move is a tween
// with the default easing.
struct StageView {
    platform::Vec3 position;
    float scale;
    float duration;
};
constexpr StageView kFullBody{{0, -0.75f, 0}, 1, 0.4f};
constexpr StageView kFaceCloseUp{{0.9f, -13.99f, 0}, 2.965133f, 0.4f};
constexpr StageView kChallengeSubmit{{-0.91f, -5.75f, 0}, 1.816751f, 0.4f};
constexpr StageView kSweepFirstLeg{{-0.91f, 2.55f, 0}, 1.556526f, 0.8f};
constexpr StageView kSweepSecondLeg{{0, -0.75f, 0}, 1, 0.8f};

// The player's model steps aside for the countdown, so the opponent can stand beside her.
constexpr platform::Vec3 kAsidePosition{-1.93f, -0.44f, 0};
constexpr platform::Vec3 kAsideScale{0.136f, 0.136f, 0};
constexpr float kAsideDuration = 0.7f;

void moveStage(const StageView& view) {
    platform::Engine& engine = platform::Engine::current();
    platform::SceneObject* stage = engine.find("Bg");
    if (!stage) return;
    engine.tweens().moveLocal(*stage, view.position, view.duration);
    engine.tweens().scale(*stage, {view.scale, view.scale, 0}, view.duration);
}

void setActive(const platform::Handle<platform::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

void playParticles(platform::SceneObject* object) {
    if (auto* burst = object ? object->getComponent<platform::ParticleSystem>() : nullptr)
        burst->play();
}

// Popups open and close by scaling their animated panel, child 0.
void scalePanel(const platform::Handle<platform::SceneObject>& popup, float to, float seconds) {
    platform::SceneObject* panel = popup ? popup->child(0) : nullptr;
    if (panel) platform::Engine::current().tweens().scale(*panel, {to, to, 0}, seconds);
}

}  // namespace

void DressupScript::emptyItemPanel() {
    core::emptyItemStrip(DpanelArray ? DpanelArray->child(0) : nullptr);
}

bool DressupScript::lookIsComplete() const {
    auto shows = [this](int c) {
        if (c < 0 || static_cast<size_t>(c) >= Item_Array.size()) return false;
        const platform::SceneObject* slot = Item_Array[c].Ch1_item.get();
        auto* renderer = slot ? slot->getComponent<platform::SpriteRenderer>() : nullptr;
        return renderer && renderer->enabled();
    };
    if (!shows(core::category::kJewellery)) return false;
    for (int outfit = core::category::kFirstOutfit; outfit <= core::category::kLastOutfit;
         ++outfit) {
        if (shows(outfit)) return true;
    }
    return false;
}

// The makeup panels sell through a popup of their own; a mode switch closes it with the
// dress-up ones, the tried makeup staying on, so that it does not open again with a stale offer
// when the makeup content is shown next.
void DressupScript::closeMakeupPopup() {
    if (Makeup_script* makeup = engine().findComponent<Makeup_script>()) makeup->Close();
}

void DressupScript::Dressup_Btn() {
    emptyItemPanel();
    core::logGameplay("DressupScene", "Dressup_btn");
    setActive(Preview_Btn, true);
    // The tried-on item stays on: leaving the popup this way is not giving the item back.
    setActive(VideoAdpopup, false);
    setActive(PurchasePopup, false);
    closeMakeupPopup();
    moveStage(kFullBody);
    core::playSfx(&SoundManager::CharacterZomIn_clip);
    setActive(Makeup_Content, false);
    setActive(Dressup_Content, true);
    startSequence(AutoScroll1(DbuttonScroll, 0, 1, 1));
    setActive(makeupBtn, true);
    setActive(dressupBtn, false);
}

void DressupScript::Makeup_fun() {
    emptyItemPanel();
    core::logGameplay("DressupScene", "makeup_btn");
    setActive(PurchasePopup, false);
    setActive(VideoAdpopup, false);
    closeMakeupPopup();
    moveStage(kFaceCloseUp);
    core::playSfx(&SoundManager::CharacterZomout_clip);
    setActive(Makeup_Content, true);
    startSequence(AutoScroll1(MbuttonScroll, 0, 1, 1));
    setActive(Dressup_Content, false);
    setActive(makeupBtn, false);
    setActive(dressupBtn, true);
}

void DressupScript::Preview_fun() {
    // A look on its way is not submitted again, however the button was reached.
    if (submissionRunning_) return;
    core::logGameplay("DressupScene", "Preview_btn");
    core::playSfx(&SoundManager::select_clip);
    if (!lookIsComplete()) {
        setActive(submitPopup, true);
        scalePanel(submitPopup, 1, 0.5f);
        return;
    }
    // An unset theme word (the scene opened directly) is not the challenge: it is judged.
    const bool challenge = GameManager::Instance().themeName == core::theme::kWeddingChallenge;
    submissionRunning_ = true;
    setActive(ItemContentCanvas, false);
    if (challenge) moveStage(kChallengeSubmit);
    startSequence(Submitting(challenge));
}

void DressupScript::Return_fun() {
    core::playSfx(&SoundManager::select_clip);
    setActive(Dressup_Content, true);
    setActive(submitPopup, false);
    scalePanel(submitPopup, 0, 0.1f);
}

platform::Sequence DressupScript::Submitting(bool isChallege) {
    if (platform::LegacyAnimation* panel = comments.get()) panel->play();
    co_await platform::wait(7);
    if (isChallege) {
        startSequence(wait());
        co_return;
    }
    if (platform::SceneObject* stage = engine().find("Bg")) {
        platform::SceneObject* light = stage->child(0);
        if (auto* renderer = light ? light->getComponent<platform::SpriteRenderer>() : nullptr)
            renderer->setEnabled(true);
    }
    if (platform::SceneObject* model = Character.get()) {
        engine().tweens().moveLocal(*model, kAsidePosition, kAsideDuration);
        engine().tweens().scale(*model, kAsideScale, kAsideDuration);
    }
    // The countdown inside the popup is scene animation; the update starts judging when its
    // digit shows "0".
    setActive(timerPopup, true);
    moveStage(kFullBody);
}

platform::Sequence DressupScript::wait() {
    co_await platform::wait(0.9);
    moveStage(kSweepFirstLeg);
    co_await platform::wait(0.9);
    moveStage(kSweepSecondLeg);
    co_await platform::wait(0.9);
    playParticles(engine().find("FireworkPurpleCluster"));
    setActive(completepopup, true);
    announceDressupLook(*this, std::nullopt);
}

void DressupScript::Submit_btn() {
    core::playSfx(&SoundManager::popupopen_clip);
    // Only shown here: the claim credits the amount the popup shows, once.
    cash = engine().random().range(15, 30);
    platform::SceneObject* popup = rewarPopup.get();
    platform::SceneObject* win = popup ? popup->child(2) : nullptr;
    platform::SceneObject* row = win ? win->child(1) : nullptr;
    platform::SceneObject* amount = row ? row->child(0) : nullptr;
    if (auto* label = amount ? amount->getComponent<platform::TextLabel>() : nullptr)
        label->text = std::to_string(cash);
    if (popup) popup->setActive(true);
}

void DressupScript::Backfun() {
    core::playSfx(&SoundManager::select_clip);
    setActive(ItemContentCanvas, true);
    setActive(completepopup, false);
    submissionRunning_ = false;
}
