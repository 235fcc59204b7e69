/*
 * Ties the component to its scene, plays the opening and does the work of each update. readFields
 * fills the public fields from scene data by key, and start launches sceneStart, which scrolls a
 * bar, shows the player's model and fills the item strip. update watches for the end of the
 * countdown and applies ad rewards, which the ad callbacks only record in atomics. The scroll
 * functions share one motion and differ in axis.
 */
#include "dressup/dressup_script.h"

#include <algorithm>
#include <string>

#include "core/analytics_events.h"
#include "core/coin_bar.h"
#include "core/sound_manager.h"
#include "dressup/auto_scroll.h"
#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"

// Each key matches its member's spelling, odd spellings included. The string is what the scene
// data is searched for, so renaming a member must leave its key as it is.
void DressupScript::readFields(platform::FieldReader& fields) {
    core::readItems(fields, "Item_Array", Item_Array);
    core::readItems(fields, "Item_Array1", Item_Array1);
    core::readItems(fields, "Item_Array2", Item_Array2);
    fields.read("DpanelCreation", DpanelCreation);
    fields.read("items_particle", items_particle);
    fields.read("DpanelArray", DpanelArray);
    fields.read("selectBtn", selectBtn);
    fields.read("unslectBtn", unslectBtn);
    fields.read("itemunselct", itemunselct);
    fields.read("itemselect", itemselect);
    fields.read("ItemCategory_scroll", ItemCategory_scroll);
    fields.read("DbuttonScroll", DbuttonScroll);
    fields.read("MbuttonScroll", MbuttonScroll);
    fields.read("Makeup_Content", Makeup_Content);
    fields.read("Dressup_Content", Dressup_Content);
    fields.read("PurchasePopup", PurchasePopup);
    fields.read("VideoAdpopup", VideoAdpopup);
    fields.read("Character", Character);
    fields.read("character2", character2);
    fields.read("CoinsBar", CoinsBar);
    fields.read("Preview_Btn", Preview_Btn);
    fields.read("submitPopup", submitPopup);
    fields.read("exitPopup", exitPopup);
    fields.read("Store", Store);
    fields.read("pausePopup", pausePopup);
    fields.read("Itemsid", Itemsid);
    fields.read("ObjectId", ObjectId);
    fields.read("comments", comments);
    fields.read("Selected", Selected);
    fields.read("defaultHair", defaultHair);
    fields.read("timerPopup", timerPopup);
    fields.read("mainHelper", mainHelper);
    fields.read("Ch1_Sbar", Ch1_Sbar);
    fields.read("Ch2_Sbar", Ch2_Sbar);
    fields.read("compareLine", compareLine);
    fields.read("match", match);
    fields.read("winPopup", winPopup);
    fields.read("rewarPopup", rewarPopup);
    fields.read("bulletParticles", bulletParticles);
    fields.read("Coinpos", Coinpos);
    fields.read("coinpos1", coinpos1);
    fields.read("Score", Score);
    fields.read("cash", cash);
    fields.read("daimond", daimond);
    fields.read("r", r);
    fields.read("winner", winner);
    fields.read("ItemContentCanvas", ItemContentCanvas);
    fields.read("makeupBtn", makeupBtn);
    fields.read("dressupBtn", dressupBtn);
    fields.read("closeEyeshdow", closeEyeshdow);
    fields.read("completepopup", completepopup);
    // The defaults that restoreDefaultLook puts back: BG for the backdrop category, the other
    // three for the face categories counted from kLens, in this order.
    fields.read("BG", BG);
    fields.read("Lens", Lens);
    fields.read("Eyebrow", Eyebrow);
    fields.read("Lips", Lips);
    fields.read("Purchasecoins", Purchasecoins);
}

void DressupScript::start() {
    startSequence(sceneStart());
}

platform::Sequence DressupScript::sceneStart() {
    core::logGameplay("DressupScene", "start");
    core::refreshCoinBar(CoinsBar);
    co_await platform::wait(0.2);
    // Started on its own rather than awaited, so its duration of 1 runs alongside the next wait.
    // The model therefore appears about 1.2 after the start (0.2 + 1), not 2.2.
    startSequence(AutoScroll1(DbuttonScroll, 0, 1, 1));
    co_await platform::wait(1);
    // Looked up by its exact scene name, suffix included. If the object or its particle system is
    // absent, only the effect is skipped and the model still appears.
    if (platform::SceneObject* appear = engine().find("Model_appear (1)")) {
        if (auto* particles = appear->getComponent<platform::ParticleSystem>()) particles->play();
    }
    if (Character) Character->setActive(true);
    ItmeChange(0);
}

// Once mainHelper is set the countdown is no longer checked, but earned rewards are still applied
// on each update.
void DressupScript::update() {
    if (!mainHelper) startJudgingIfCountdownEnded();
    applyEarnedRewards();
}

platform::Sequence DressupScript::AutoScroll(platform::Handle<platform::ScrollView> srollRect,
                                             float startPosition, float endPosition,
                                             float duration) {
    return scrollTo(srollRect, false, startPosition, endPosition, duration);
}

platform::Sequence DressupScript::AutoScroll1(platform::Handle<platform::ScrollView> srollRect,
                                              float startPosition, float endPosition,
                                              float duration) {
    return scrollTo(srollRect, true, startPosition, endPosition, duration);
}

// Holds no co_await of its own: it hands back the sequence autoScroll makes, and the caller passes
// it to startSequence, as sceneStart does.
platform::Sequence DressupScript::scrollTo(platform::Handle<platform::ScrollView> srollRect,
                                           bool vertical, float startPosition, float endPosition,
                                           float duration) {
    return dressup::autoScroll(
        srollRect, vertical ? dressup::ScrollAxis::Vertical : dressup::ScrollAxis::Horizontal,
        startPosition, endPosition, duration);
}
