#pragma once
// What the effects tests share: the flow tests' engine over the real assets, stepped here in
// 1/64 s frames so that every half second falls exactly on a frame.
#include <gtest/gtest.h>

#include <string>

#include "flow/flow_fixture.h"
#include "platform/ui/widgets.h"

namespace effects_testing {

class EffectsTest : public flow_testing::FlowTest {
  protected:
    static constexpr double kFrame = 1.0 / 64;

    // Builds objects from scene text as roots of the loaded scene; their starts run next frame.
    void adopt(const std::string& objects) {
        FlowTest::adopt(R"({"name": "Test", "objects": [)" + objects + "]}");
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine().step(kFrame);
    }
    platform::UiImage* image(const std::string& path) {
        platform::SceneObject* object = engine().findPath(path);
        return object ? object->getComponent<platform::UiImage>() : nullptr;
    }
    static int errorLines() {
        int n = 0;
        for (const platform::LogLine& line : platform::log::lines()) {
            if (line.level == platform::LogLevel::Error) ++n;
        }
        return n;
    }
};

}  // namespace effects_testing
