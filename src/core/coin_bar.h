#pragma once
// The coin bar every screen shows: an object whose child 0 carries a text label with the
// balance in decimal. Screens refresh it when they open and after each change.
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"

namespace core {

// Writes Database::Coins() into child 0's label; an absent bar or label is left alone.
void refreshCoinBar(platform::SceneObject* coinBar);
void refreshCoinBar(const platform::Handle<platform::SceneObject>& coinBar);

}  // namespace core
