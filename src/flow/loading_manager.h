#pragma once
// Scene 2, passed through on every change of screen: the model scales in, the bar fills, an
// interstitial is asked for and the scene named by the theme word is loaded.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/sequence.h"
#include "platform/ui_widgets.h"

class LoadingManager : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void start() override;

    platform::Sequence LoadingBar();

    platform::Handle<platform::UIImage> Loading;
    platform::Handle<platform::GameObject> Loadingbar;
    platform::Handle<platform::GameObject> Character;

  private:
    // Half a second after the interstitial request, loads the theme word's scene; an unknown
    // word leaves the loading scene on screen.
    platform::Sequence route();
};
