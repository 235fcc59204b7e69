#pragma once
// Tells whoever keeps looks that the player's model is finished: judged (with the totals) on
// the bridal path, or at the wedding challenge's complete popup.
#include <optional>

class DressupScript;

struct JudgedTotals {
    int player = 0;
    int opponent = 0;
};

void announceDressupLook(DressupScript& script, std::optional<JudgedTotals> judged);
