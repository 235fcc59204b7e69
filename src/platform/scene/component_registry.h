#pragma once
// Component types by name, as scene data names them, each with its named operations: the
// operations that buttons are bound to and that delayed calls invoke.
//
//   registry.add<MainMenu>("MainMenu")
//       .op("PlayFun", &MainMenu::PlayFun)
//       .op("DressPanel_Creation", &DressupScript::DressPanel_Creation);  // takes an int
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>

#include "platform/scene/component.h"

namespace platform {

// The argument a scene binds to a button, or none.
using OpArg = std::variant<std::monostate, int, float, std::string, bool>;

int argAsInt(const OpArg& arg);
float argAsFloat(const OpArg& arg);
std::string argAsString(const OpArg& arg);
bool argAsBool(const OpArg& arg);
std::string describeArg(const OpArg& arg);

using Operation = std::function<void(Component&, const OpArg&)>;

struct ComponentType {
    std::string name;
    std::type_index cppType;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, Operation, std::less<>> operations;

    const Operation* operation(std::string_view opName) const {
        auto it = operations.find(opName);
        return it == operations.end() ? nullptr : &it->second;
    }
};

template <typename T>
class ComponentTypeBuilder {
  public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}
    ComponentTypeBuilder& op(std::string name, void (T::*fn)()) {
        type_.operations[std::move(name)] = [fn](Component& c, const OpArg&) {
            (static_cast<T&>(c).*fn)();
        };
        return *this;
    }
    ComponentTypeBuilder& op(std::string name, void (T::*fn)(int)) {
        type_.operations[std::move(name)] = [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(argAsInt(a));
        };
        return *this;
    }
    ComponentTypeBuilder& op(std::string name, void (T::*fn)(float)) {
        type_.operations[std::move(name)] = [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(argAsFloat(a));
        };
        return *this;
    }
    ComponentTypeBuilder& op(std::string name, void (T::*fn)(bool)) {
        type_.operations[std::move(name)] = [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(argAsBool(a));
        };
        return *this;
    }
    ComponentTypeBuilder& op(std::string name, void (T::*fn)(std::string)) {
        type_.operations[std::move(name)] = [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(argAsString(a));
        };
        return *this;
    }
    ComponentTypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
        type_.operations[std::move(name)] = [fn](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*fn)(argAsString(a));
        };
        return *this;
    }
    // Operations that are timed sequences: binding them starts the sequence.
    ComponentTypeBuilder& op(std::string name, Sequence (T::*fn)()) {
        type_.operations[std::move(name)] = [fn](Component& c, const OpArg&) {
            c.startSequence((static_cast<T&>(c).*fn)());
        };
        return *this;
    }

  private:
    ComponentType& type_;
};

class ComponentRegistry {
  public:
    static ComponentRegistry& instance();

    template <typename T>
    ComponentTypeBuilder<T> add(std::string name) {
        ComponentType& type = insert(ComponentType{
            name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); }, {}});
        return ComponentTypeBuilder<T>(type);
    }
    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index cppType) const;
    // Splits "Type.Operation" and finds both; null when either is unknown.
    const ComponentType* findOperation(std::string_view qualified, std::string_view* opName) const;

  private:
    ComponentType& insert(ComponentType type);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::map<std::type_index, ComponentType*> byCppType_;
};

}  // namespace platform
