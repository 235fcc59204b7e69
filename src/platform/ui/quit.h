#pragma once
// Leaving the game from inside it: the main menu's quit confirmation asks the run loop to end
// after the current frame, as closing the window does.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace platform {

void requestQuit();
bool quitRequested();
// A new run starts without a request (tests run several in one process).
void clearQuitRequest();

// A quit confirmation: `popup` opens and closes with Open and Close; Quit ends the game.
class QuitPopup : public Component {
  public:
    Handle<SceneObject> popup;
    void readFields(FieldReader& fields) override;
    void Open();
    void Close();
    void Quit();
};

}  // namespace platform
