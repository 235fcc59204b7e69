/*
 * Gathers the player's model, its backdrop and, after judging, both totals into one record and
 * hands it on. Score_wait passes totals; the wedding challenge passes none, so the score fields
 * keep their defaults.
 */
#include "dressup/dressup_finished_look.h"

#include "core/finished_look.h"
#include "core/game_constants.h"
#include "dressup/dressup_script.h"

void announceDressupLook(DressupScript& script, std::optional<JudgedTotals> judged) {
    platform::SceneObject* model = script.Character.get();
    if (!model) return;
    core::FinishedLook look;
    look.screen = judged ? "bridal" : "wedding";
    look.slots = core::lookSlotsOf(*model);
    if (core::category::kBackdrop < static_cast<int>(script.Item_Array.size())) {
        look.backdropObject = script.Item_Array[core::category::kBackdrop].Ch1_item.get();
        look.backdrop = core::spritePathOf(look.backdropObject);
    }
    if (judged) {
        look.playerScore = judged->player;
        look.opponentScore = judged->opponent;
        // Uses the same strict comparison as Score_wait, so 70 against 70 is "lost" in both
        // places.
        look.result = judged->player > judged->opponent ? "won" : "lost";
        look.opponent = core::notedOpponent();
    }
    look.subject = model;
    look.finisher = &script;
    core::announceFinishedLook(look);
}
