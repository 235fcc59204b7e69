#include "core/coin_bar.h"

#include <string>

#include "core/database.h"
#include "platform/ui_widgets.h"

namespace core {

void refreshCoinBar(platform::GameObject* coinBar) {
    if (!coinBar) return;
    platform::GameObject* labelObject = coinBar->child(0);
    if (!labelObject) return;
    auto* label = labelObject->getComponent<platform::TextLabel>();
    if (!label) return;
    label->text = std::to_string(Database::Coins());
}

void refreshCoinBar(const platform::Handle<platform::GameObject>& coinBar) {
    refreshCoinBar(coinBar.get());
}

}  // namespace core
