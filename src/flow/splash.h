#pragma once
// Scene 0: the privacy-consent panel, the ad layer's set-up, the bride's scale-in and the
// loading bar that opens the main menu.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/sequence.h"
#include "platform/ui/widgets.h"

class Splash : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void start() override;

    // The consent panel's accept button: remembers the answer, hides the panel and runs the
    // scale-in and bar once more.
    void Accept();
    // The consent panel's privacy-policy link.
    void Policy();

    platform::Sequence LoadingBar();

    // The bar's fill image (the bar's progress, 0 to 1).
    platform::Handle<platform::UiImage> Loading;
    platform::Handle<platform::SceneObject> policyPanel;
    // The bar's container, shown 3.1 s into a scale-in.
    platform::Handle<platform::SceneObject> Loadingbar;
    platform::Handle<platform::SceneObject> Character;

  private:
    // The scale-in shared by the start sequence and the accept sequence.
    platform::Sequence scaleIn();
    platform::Sequence accept();
};
