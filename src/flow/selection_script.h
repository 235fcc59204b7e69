#pragma once
// Scene 4, the opponent match of the bridal challenge: a versus show on a fixed script of
// waits. Matchmaking cycles the portrait, one of four opponents is picked and named, the versus
// badge and the start button follow and the two versus cards are filled; start animates the
// cards, bursts the stars and goes on to the dress-up scene through the loading scene.
#include <string>
#include <vector>

#include "platform/data/assets.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"

class Selection_Script : public platform::Component {
  public:
    // Opponents the show picks from; further entries of the arrays are never shown.
    static constexpr int kOpponents = 4;

    void readFields(platform::FieldReader& fields) override;
    void start() override;

    // Bound to the start button.
    void Startfun();

    platform::Handle<platform::SceneObject> player2Name;
    std::vector<const platform::Sprite*> Player_pic;
    std::vector<std::string> playerName;
    platform::Handle<platform::SceneObject> match;
    platform::Handle<platform::SceneObject> Vs;
    platform::Handle<platform::SceneObject> StartBtn;
    platform::Handle<platform::SceneObject> vsScreen;
    platform::Handle<platform::SceneObject> vsScreen1;

  private:
    platform::Sequence opening();
    platform::Sequence wait1();
    void pickOpponent();
    void fillCard(platform::SceneObject* card);

    bool started_ = false;
};
