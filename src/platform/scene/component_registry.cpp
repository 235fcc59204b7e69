/*
 * Converts operation arguments between their possible types and keeps the table of component
 * types. Conversions never fail: text that does not parse, or no argument, becomes zero, false or
 * an empty string. The registry owns each descriptor through its name map, while its C++ type map
 * only points at it.
 */
#include "platform/scene/component_registry.h"

#include <charconv>

namespace platform {

int argAsInt(const OpArg& arg) {
    if (auto* i = std::get_if<int>(&arg)) return *i;
    if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&arg)) {
        int value = 0;
        // Reads leading digits and ignores the rest: "12px" gives 12, and "px" leaves the 0 set
        // above.
        std::from_chars(s->data(), s->data() + s->size(), value);
        return value;
    }
    return 0;
}

float argAsFloat(const OpArg& arg) {
    if (auto* f = std::get_if<float>(&arg)) return *f;
    if (auto* s = std::get_if<std::string>(&arg)) {
        try {
            return std::stof(*s);
        } catch (...) {
            // std::stof throws on text that is no number or is out of range; both count as 0.
            return 0;
        }
    }
    return static_cast<float>(argAsInt(arg));
}

std::string argAsString(const OpArg& arg) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    if (std::holds_alternative<std::monostate>(arg)) return {};
    return describeArg(arg);
}

bool argAsBool(const OpArg& arg) {
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    if (auto* s = std::get_if<std::string>(&arg)) return *s == "true" || *s == "1";
    return argAsInt(arg) != 0;
}

std::string describeArg(const OpArg& arg) {
    if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&arg)) {
        // std::to_string writes six decimals, so 2.5 arrives as "2.500000" and leaves as "2.5",
        // and 3 shrinks through "3." to "3".
        std::string s = std::to_string(*f);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    }
    if (auto* b = std::get_if<bool>(&arg)) return *b ? "true" : "false";
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    return {};
}

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::insert(ComponentType type) {
    // Registering a type again (tests do) keeps the first descriptor, which live components use.
    if (auto it = byName_.find(type.name); it != byName_.end()) return *it->second;
    // Held on the heap, so builders and components can keep its address while the maps grow.
    auto owned = std::make_unique<ComponentType>(std::move(type));
    ComponentType* raw = owned.get();
    byCppType_[raw->cppType] = raw;
    byName_[raw->name] = std::move(owned);
    return *raw;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::find(std::type_index cppType) const {
    auto it = byCppType_.find(cppType);
    return it == byCppType_.end() ? nullptr : it->second;
}

}  // namespace platform
