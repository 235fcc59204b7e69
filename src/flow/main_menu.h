#pragma once
// Scene 1, the hub of a run: the coin balance, Play, the events panel with the three side
// events, rating, more games and the privacy policy.
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/sequence.h"

class MainMenu : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void start() override;

    void PlayFun();
    void RateUs();
    void PrivacyPolicy();
    void MoreGames();
    void Event();
    void MehndiEvent();
    void WeddingCakeEvent();
    void StageDecorEvent();
    // Closes the events panel by loading the menu afresh (its start runs again).
    void Back_btn();

    // The events panel: three event buttons, its own coin bar and a back button.
    platform::Handle<platform::SceneObject> Eventscreen;
    platform::Handle<platform::SceneObject> CoinsBar;
    // The events panel's coin bar.
    platform::Handle<platform::SceneObject> CoinsBar1;

  private:
    // Gives Play's sound and banner half a second before the loading scene.
    platform::Sequence wait();
    void goThroughLoading(std::string_view themeWord);
};
