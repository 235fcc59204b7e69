#pragma once
// Counts item taps in the dress-up and event scenes and, once the scene's item handler finds
// the threshold reached, shows a 3-2-1-0 countdown panel before asking for an interstitial.
//
// Callers, on every item tap:
//   AdCountdownManager::instance->amount += 1;
//   if (AdCountdownManager::instance->amount >= AdCountdownManager::instance->totalAdCount)
//       AdCountdownManager::instance->ShowAdDialogue();
#include "platform/scene/component.h"
#include "platform/scene/sequence.h"
#include "platform/ui/widgets.h"

class AdCountdownManager : public platform::Component {
  public:
    // The countdown manager of the current scene; the last one created wins.
    static platform::Handle<AdCountdownManager> instance;

  private:
    platform::Handle<platform::SceneObject> adCountdownPanel;
    platform::Handle<platform::TextLabel> timerText;

  public:
    int amount = 0;
    int totalAdCount = 10;

    // Starts the countdown, or logs when there is no network.
    void ShowAdDialogue();
    // Stops the countdown started last and closes the panel; `amount` stays.
    void DismissAd();

    void readFields(platform::FieldReader& fields) override;
    void awake() override;

  private:
    platform::Sequence TimerAdLoad();

    platform::SequenceId timerSequence;
};
