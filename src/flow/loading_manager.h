#pragma once
// Scene 2, passed through on every change of screen: the model scales in, the bar fills, an
// interstitial is asked for and the scene named by the theme word is loaded.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/sequence.h"
#include "platform/ui/widgets.h"

class LoadingManager : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void start() override;

    platform::Sequence LoadingBar();

    platform::Handle<platform::UiImage> Loading;
    platform::Handle<platform::SceneObject> Loadingbar;
    platform::Handle<platform::SceneObject> Character;

  private:
    // Half a second after the interstitial request, loads the theme word's scene; an unknown
    // word leaves the loading scene on screen.
    platform::Sequence route();
};
