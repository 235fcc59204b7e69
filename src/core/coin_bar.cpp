/*
 * Writes the stored coin balance into a bar's label, reading it afresh from Database at the call.
 */
#include "core/coin_bar.h"

#include <string>

#include "core/database.h"
#include "platform/ui/widgets.h"

namespace core {

void refreshCoinBar(platform::SceneObject* coinBar) {
    if (!coinBar) return;
    platform::SceneObject* labelObject = coinBar->child(0);
    if (!labelObject) return;
    auto* label = labelObject->getComponent<platform::TextLabel>();
    if (!label) return;
    label->text = std::to_string(Database::Coins());
}

// A handle whose object is gone is expected to give null, which the pointer overload ignores.
void refreshCoinBar(const platform::Handle<platform::SceneObject>& coinBar) {
    refreshCoinBar(coinBar.get());
}

}  // namespace core
