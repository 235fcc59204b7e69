/*
 * Holds one process-wide atomic flag that the popup's Quit raises; it stays raised until cleared
 * and ends nothing by itself, so whoever runs the frames has to poll it.
 */
#include "platform/ui/quit.h"

#include <atomic>

#include "platform/data/field_reader.h"
#include "platform/scene/scene_object.h"
#include "platform/system/log.h"

namespace platform {
namespace {
std::atomic<bool> gQuit{false};
}

void requestQuit() {
    gQuit = true;
}
bool quitRequested() {
    return gQuit.load();
}
void clearQuitRequest() {
    gQuit = false;
}

void QuitPopup::readFields(FieldReader& fields) {
    fields.read("popup", popup);
}

void QuitPopup::Open() {
    if (popup) popup->setActive(true);
}

void QuitPopup::Close() {
    if (popup) popup->setActive(false);
}

void QuitPopup::Quit() {
    log::info("The player left the game");
    requestQuit();
}

}  // namespace platform
