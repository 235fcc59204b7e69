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
#include <type_traits>
#include <typeindex>
#include <unordered_map>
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

// The argument of an operation taking `A` (int, float, bool or a string).
template <typename A>
A argAs(const OpArg& arg) {
    if constexpr (std::is_same_v<A, int>) {
        return argAsInt(arg);
    } else if constexpr (std::is_same_v<A, float>) {
        return argAsFloat(arg);
    } else if constexpr (std::is_same_v<A, bool>) {
        return argAsBool(arg);
    } else {
        static_assert(std::is_same_v<A, std::string>,
                      "an operation takes no argument or one int, float, bool or string");
        return argAsString(arg);
    }
}

template <typename T>
class ComponentTypeBuilder {
  public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // A member function of T (or of a base of T) with no argument or one, returning nothing or
    // a timed sequence: calling an operation that is a sequence starts it.
    template <typename C, typename R, typename... Args>
    requires std::is_base_of_v<C, T> ComponentTypeBuilder& op(std::string name,
                                                              R (C::*fn)(Args...)) {
        static_assert(sizeof...(Args) <= 1, "an operation takes at most one argument");
        static_assert(std::is_void_v<R> || std::is_same_v<R, Sequence>,
                      "an operation returns nothing or a timed sequence");
        type_.operations[std::move(name)] = [fn](Component& c, [[maybe_unused]] const OpArg& a) {
            T& self = static_cast<T&>(c);
            if constexpr (std::is_same_v<R, Sequence>) {
                c.startSequence((self.*fn)(argAs<std::remove_cvref_t<Args>>(a)...));
            } else {
                (self.*fn)(argAs<std::remove_cvref_t<Args>>(a)...);
            }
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

  private:
    ComponentType& insert(ComponentType type);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    // Asked for each component attached: hashed, not ordered by the types' long names.
    std::unordered_map<std::type_index, ComponentType*> byCppType_;
};

}  // namespace platform
