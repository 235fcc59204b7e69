#pragma once
// Switches on crash reporting once its own analytics dependency check has succeeded.
#include "platform/scene/component.h"

class CrashlyticsInitializer : public platform::Component {
  public:
    void start() override;
};
