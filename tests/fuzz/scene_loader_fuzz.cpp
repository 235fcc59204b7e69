// Feeds arbitrary bytes to the scene loader: it must report bad data, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/data/scene_loader.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        platform::log::setEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    platform::log::clear();
    platform::Engine engine({std::string(SHAADI_TEST_FIXTURES) + "/playscript", 1});
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto roots = engine.sceneLoader().buildFromText(text, "fuzz.json")) {
        for (auto& root : *roots) engine.adoptRoot(std::move(root));
        engine.step(1.0 / 60);
    }
    return 0;
}
