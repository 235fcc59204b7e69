/*
 * Puts the lookbook's two components and their button handlers into the engine's registry under
 * string names, by which they can then be found.
 */
#include "lookbook/lookbook_components.h"

#include "lookbook/lookbook_door.h"
#include "lookbook/lookbook_screen.h"
#include "platform/scene/component_registry.h"

void registerLookbookComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::instance();
    registry.add<LookbookDoor>("LookbookDoor").op("Open", &LookbookDoor::Open);
    // Op names are matched as text: buildGrid resolves "LookbookScreen.OpenCard" at run time, so
    // both must change together.
    registry.add<LookbookScreen>("LookbookScreen")
        .op("OpenCard", &LookbookScreen::OpenCard)
        .op("CloseDetail", &LookbookScreen::CloseDetail)
        .op("Export_btn", &LookbookScreen::Export_btn)
        .op("Delete_btn", &LookbookScreen::Delete_btn)
        .op("DeleteYes", &LookbookScreen::DeleteYes)
        .op("DeleteNo", &LookbookScreen::DeleteNo)
        .op("Back_btn", &LookbookScreen::Back_btn)
        .op("Play_fun", &LookbookScreen::Play_fun);
}
