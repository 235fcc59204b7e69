#include "ads/ad_event.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/data/field_reader.h"
#include "platform/system/log.h"

namespace ads {

void AdEvent::AddListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void AdEvent::Invoke() const {
    // Copies: a listener may add listeners, or load a scene that destroys a bound target.
    const std::vector<platform::ButtonBinding> scene = bindings;
    const std::vector<Listener> code = listeners_;
    if (!scene.empty() && platform::Engine::exists()) {
        platform::Engine& engine = platform::Engine::current();
        for (const platform::ButtonBinding& binding : scene) {
            std::string_view opName;
            const platform::ComponentType* type =
                platform::ComponentRegistry::instance().findOperation(binding.operation, &opName);
            if (!type) continue;  // checked when the scene was read
            platform::Component* target = nullptr;
            if (!binding.targetPath.empty()) {
                if (platform::SceneObject* object = engine.findPath(binding.targetPath)) {
                    for (const auto& c : object->components()) {
                        if (c->type() == type) target = c.get();
                    }
                }
            } else {
                target = engine.findComponentOfType(type);
            }
            if (!target) {
                platform::log::error("No " + type->name + " in the scene for the ad event's " +
                                     "operation " + binding.operation);
                continue;
            }
            (*type->operation(opName))(*target, binding.arg);
        }
    }
    for (const Listener& listener : code) listener();
}

void AdEvent::readBindings(const nlohmann::json& value, const std::string& pointer,
                           const platform::FieldReader& reader) {
    if (!value.is_array()) reader.fail(pointer, "expected an array of bindings");
    bindings.clear();
    for (size_t i = 0; i < value.size(); ++i) {
        const nlohmann::json& entry = value[i];
        const std::string at = pointer + "/" + std::to_string(i);
        if (!entry.is_object()) reader.fail(at, "expected a binding");
        platform::ButtonBinding binding;
        for (const auto& [key, item] : entry.items()) {
            if (key == "op") {
                if (!item.is_string()) reader.fail(at + "/op", "expected a string");
                binding.operation = item.get<std::string>();
            } else if (key == "target") {
                if (!item.is_string()) reader.fail(at + "/target", "expected a string");
                binding.targetPath = item.get<std::string>();
            } else if (key == "arg") {
                // The argument keeps the JSON type the designer wrote.
                if (item.is_number_integer())
                    binding.arg = item.get<int>();
                else if (item.is_number())
                    binding.arg = item.get<float>();
                else if (item.is_string())
                    binding.arg = item.get<std::string>();
                else if (item.is_boolean())
                    binding.arg = item.get<bool>();
                else if (!item.is_null())
                    reader.fail(at + "/arg", "expected a number, string or boolean");
            } else {
                reader.fail(at + "/" + key, "unknown field '" + key + "'");
            }
        }
        if (binding.operation.empty()) reader.fail(at + "/op", "a binding needs \"op\"");
        if (!platform::ComponentRegistry::instance().findOperation(binding.operation, nullptr)) {
            reader.fail(at + "/op", "unknown operation '" + binding.operation + "'");
        }
        bindings.push_back(std::move(binding));
    }
}

}  // namespace ads
