#include "ads/ad_event.h"

#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"

namespace ads {

void AdEvent::AddListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void AdEvent::Invoke() const {
    // Copies: a listener may add listeners, or load a scene that destroys a bound target.
    const std::vector<platform::OpBinding> scene = bindings;
    const std::vector<Listener> code = listeners_;
    if (!scene.empty() && platform::Engine::exists()) {
        const platform::Engine& engine = platform::Engine::current();
        for (const platform::OpBinding& binding : scene) binding.invokeIn(engine, "the ad event");
    }
    for (const Listener& listener : code) listener();
}

void AdEvent::readBindings(platform::FieldReader& fields, std::string_view key) {
    platform::OpBinding::readList(fields, key, bindings);
}

}  // namespace ads
