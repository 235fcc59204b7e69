/*
 * Opens the lookbook by storing its theme word in the game manager and then requesting the loading
 * scene.
 */
#include "lookbook/lookbook_door.h"

#include "core/game_constants.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "platform/scene/engine.h"

void LookbookDoor::Open() {
    core::playSfx(&SoundManager::select_clip);
    GameManager::Instance().themeName = std::string(core::theme::kLookbook);
    engine().loadSceneAsync(core::scene::kLoading);
}
