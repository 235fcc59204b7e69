#pragma once
// A one-line hint shown the first time a screen opens, once per install: the preference `key`
// remembers that it has been shown. It stays up for `seconds`, then folds away; hidden with its
// screen before then (the look is submitted), it does not come back.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/tween.h"

class FirstVisitHint : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void start() override;
    void onDisable() override;

    std::string key = "HintSeen";
    float seconds = 6;

  private:
    platform::Sequence showing();
    void fold();
    bool showing_ = false;
    platform::TweenId tween_;
};
