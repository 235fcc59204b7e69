// Judging on the bridal path: once the countdown shows "0" the opponent appears, a spark flies
// three times to each score bar adding a random part to that side's total, the higher total
// wins (a tie goes to the opponent), the models move, fireworks play and the result is paid
// and recorded before the reward popup opens. The totals do not depend on the look: the
// player's parts come from [20, 30) and the opponent's from [10, 25).
#include <string>

#include "core/economy.h"
#include "core/sound_manager.h"
#include "dressup/dressup_finished_look.h"
#include "dressup/dressup_script.h"
#include "platform/scene/engine.h"
#include "platform/system/preference_store.h"
#include "platform/ui/layout.h"

namespace {

// Accepts null, so the result of a failed find or an empty handle can be passed straight in.
platform::ParticleSystem* particlesOf(platform::SceneObject* object) {
    return object ? object->getComponent<platform::ParticleSystem>() : nullptr;
}

void playParticles(platform::SceneObject* object) {
    if (auto* particles = particlesOf(object)) particles->play();
}

void setActive(const platform::Handle<platform::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// The text label on child 0 of `holder`.
void showNumber(platform::SceneObject* holder, int value) {
    // Callers pass the object that holds the label, not the label itself. If any link is missing
    // the number is simply not shown.
    platform::SceneObject* labelObject = holder ? holder->child(0) : nullptr;
    auto* label = labelObject ? labelObject->getComponent<platform::TextLabel>() : nullptr;
    if (label) label->text = std::to_string(value);
}

// Where an object shows in the world: a widget's centre seen through the camera (half-height
// 5 units over the 1920-unit canvas), anything else its own world position.
platform::Vec3 worldPointOf(platform::SceneObject& object) {
    if (!platform::isUnderCanvas(object)) return object.worldPosition();
    // That makes 192 canvas units per world unit: a widget centred at y = 1440 is 480 above the
    // middle, so it shows at world y = 2.5.
    constexpr float canvasPerUnit = platform::kCanvasHeight / 10.0f;
    const platform::Vec2 centre = platform::canvasRectOf(object).center();
    return {(centre.x - platform::kCanvasWidth / 2) / canvasPerUnit,
            (centre.y - platform::kCanvasHeight / 2) / canvasPerUnit, 0};
}

// Adds to the stored number instead of replacing it, so results build up over rounds: 2 under
// "Win" becomes 3 after another win.
void addToKey(const std::string& key, int amount) {
    platform::PreferenceStore& store = platform::preferences();
    store.setInt(key, store.getInt(key) + amount);
}

}  // namespace

// Polled until it returns true. It looks only at the digit's sprite, not at whether the popup is
// still active or judging has begun, so the caller must stop asking after a true result; otherwise
// a second Score_wait would start while the digit still reads "0".
bool DressupScript::startJudgingIfCountdownEnded() {
    platform::SceneObject* popup = timerPopup.get();
    platform::SceneObject* digit = popup ? popup->child(2) : nullptr;
    auto* image = digit ? digit->getComponent<platform::UiImage>() : nullptr;
    // The digit is recognised by its sprite's name, so the countdown's last sprite must keep the
    // name "0".
    if (!image || !image->sprite() || image->sprite()->name != "0") return false;
    setActive(compareLine, true);
    popup->setActive(false);
    core::playSfx(&SoundManager::opponentcharacter_clip);
    playParticles(engine().find("Model_appear"));
    mainHelper = true;
    setActive(character2, true);
    startSequence(Score_wait());
    return true;
}

// Only starts the flight and returns at once. The tween takes 1 second and Score_wait waits 2.2,
// so the spark has landed before the number changes.
void DressupScript::sparkFlight(const platform::Handle<platform::SceneObject>& bar) {
    platform::SceneObject* spark = bulletParticles.get();
    if (spark) {
        playParticles(spark);
        if (bar) engine().tweens().moveWorld(*spark, worldPointOf(*bar), 1);
    }
    core::playSfx(&SoundManager::particles_clip);
}

// Ends one flight: shows the side's running total, not the part just added, then stops the spark
// and puts it where the next flight starts.
void DressupScript::scoreStep(const platform::Handle<platform::SceneObject>& bar, int total,
                              bool withSound, std::optional<platform::Vec3> sparkAt) {
    if (withSound) core::playSfx(&SoundManager::score_clip);
    showNumber(bar.get(), total);
    platform::SceneObject* spark = bulletParticles.get();
    if (auto* particles = particlesOf(spark)) particles->stop();
    // A duration of 0 places the spark at once. The last step passes no position, since no flight
    // follows.
    if (spark && sparkAt) engine().tweens().moveLocal(*spark, *sparkAt, 0);
}

// Runs six flights in a row, three for each side, and takes about 26.7 seconds from the bars
// appearing to the result. Each random part is drawn only when its spark has landed, and the
// totals live in local variables, so the result is not known before the last flight.
platform::Sequence DressupScript::Score_wait() {
    platform::Random& random = engine().random();
    setActive(Ch2_Sbar, true);
    setActive(Ch1_Sbar, true);
    co_await platform::wait(0.5);

    sparkFlight(Ch1_Sbar);
    co_await platform::wait(2.2);
    // Score keeps just the first part; the later totals are rebuilt from it. Parts of 22, 25 and
    // 28 show as 22, 47 and 75. The player's final total lies between 60 and 87.
    Score = random.range(20, 30);
    int playerTotal = Score;
    scoreStep(Ch1_Sbar, playerTotal, true, platform::Vec3{-2.78f, -10.27f, 0});
    co_await platform::wait(2.5);

    sparkFlight(Ch1_Sbar);
    co_await platform::wait(2.2);
    const int playerSecond = random.range(20, 30);
    playerTotal = Score + playerSecond;
    scoreStep(Ch1_Sbar, playerTotal, true, platform::Vec3{-2.78f, -15.26f, 0});
    co_await platform::wait(2.5);

    sparkFlight(Ch1_Sbar);
    co_await platform::wait(2.2);
    playerTotal = Score + playerSecond + random.range(20, 30);
    scoreStep(Ch1_Sbar, playerTotal, true, platform::Vec3{1.8f, -8.31f, 0});
    co_await platform::wait(2.5);

    sparkFlight(Ch2_Sbar);
    co_await platform::wait(2.2);
    // The bound 25 is exclusive, so each part is 10 to 24 and the final total lies between 30 and
    // 72. A player's total above 72 therefore cannot lose.
    const int opponentFirst = random.range(10, 25);
    int opponentTotal = opponentFirst;
    scoreStep(Ch2_Sbar, opponentTotal, false, platform::Vec3{1.8f, -10.56f, 0});
    co_await platform::wait(2.5);

    sparkFlight(Ch2_Sbar);
    co_await platform::wait(2.2);
    const int opponentSecond = random.range(10, 25);
    opponentTotal = opponentFirst + opponentSecond;
    scoreStep(Ch2_Sbar, opponentTotal, true, platform::Vec3{1.8f, -15.06f, 0});
    co_await platform::wait(2.5);

    sparkFlight(Ch2_Sbar);
    co_await platform::wait(2.2);
    opponentTotal = opponentFirst + opponentSecond + random.range(10, 25);
    scoreStep(Ch2_Sbar, opponentTotal, true, std::nullopt);
    co_await platform::wait(0.5);

    setActive(Ch1_Sbar, false);
    setActive(Ch2_Sbar, false);
    setActive(compareLine, false);
    setActive(match, false);
    // Decided once and passed on, so the movement, the marker, the counters and the payment all
    // follow the same result.
    const bool playerWins = playerTotal > opponentTotal;
    // Both keys receive the player's total; the result only chooses the key. A 75 to 56 win adds
    // 75 to "Total".
    addToKey(playerWins ? "Total" : "Total1", playerTotal);
    moveModelsForResult(playerWins);
    co_await platform::wait(0.5);

    // The marker is placed before it is shown, so it does not appear at its old position first.
    if (platform::SceneObject* marker = winner.get()) {
        const platform::Vec3 over =
            playerWins ? platform::Vec3{-0.14f, -4.04f, 0} : platform::Vec3{0.27f, -5.27f, 0};
        engine().tweens().moveLocal(*marker, over, 0);
        marker->setActive(true);
    }
    if (playerWins) addToKey("Win", 1);
    core::playSfx(&SoundManager::Gamewin_clip);
    co_await platform::wait(0.2);

    playParticles(engine().find("FireworkPurpleCluster"));
    co_await platform::wait(1.8);

    // A win pays 20 to 49 and a loss 10 to 19, as the upper bounds are exclusive. The amount is
    // credited one second before the popup opens, so its text is already right when it shows.
    payResult(playerWins ? random.range(20, 50) : random.range(10, 20), playerWins);
    co_await platform::wait(1);

    core::playSfx(&SoundManager::popupopen_clip);
    setActive(rewarPopup, true);
    announceDressupLook(*this, JudgedTotals{playerTotal, opponentTotal});
}

// Brings the winner towards the middle and enlarges it while the other model slides out sideways,
// the opponent to the right or the player to the left. The tweens run on their own; Score_wait
// gives them the 0.5 seconds they need.
void DressupScript::moveModelsForResult(bool playerWins) {
    platform::Tweens& tweens = engine().tweens();
    if (playerWins) {
        if (Character) {
            tweens.moveLocal(*Character, {-0.06f, -1.04f, 0}, 0.5f);
            tweens.scale(*Character, {0.18f, 0.18f, 0}, 0.5f);
        }
        if (character2) tweens.moveLocal(*character2, {11.43f, -0.82f, 0}, 0.5f);
        return;
    }
    if (Character) tweens.moveLocal(*Character, {-9.44f, 0.1f, 0}, 0.5f);
    if (platform::SceneObject* named = engine().find("Character")) {
        tweens.scale(*named, {0.25f, 0.25f, 0}, 0.5f);
    }
    if (character2) {
        tweens.moveLocal(*character2, {0.18f, -1.2f, 0}, 0.5f);
        tweens.scale(*character2, {0.28f, 0.28f, 0}, 0.5f);
    }
}

void DressupScript::payResult(int amount, bool playerWins) {
    // The claim flies `cash`; after a loss that is the loss amount the popup shows.
    cash = amount;
    core::creditCoins(amount, nullptr);
    // Tells claim_btn that the coins are already paid. Without it the claim would credit `cash` a
    // second time.
    rewardCredited_ = true;
    platform::SceneObject* popup = rewarPopup.get();
    // The payment comes before this check, so a scene without the popup still credits the coins.
    if (!popup) return;
    // Only the row of this result shows, so a loss never reads as a win.
    platform::SceneObject* winRow = popup->child(2);
    platform::SceneObject* lossRow = popup->child(3);
    if (winRow) winRow->setActive(playerWins);
    if (lossRow) lossRow->setActive(!playerWins);
    platform::SceneObject* row = playerWins ? winRow : lossRow;
    // The number sits three levels down: row, its child 1, then the label on that object's child
    // 0, which showNumber looks up.
    showNumber(row ? row->child(1) : nullptr, amount);
}
