#pragma once
// A call of a component's named operation, written "Type.Operation" in scene data: what a
// button's click, an ad event, an animation event and a delayed call run.
//
//   {"op": "DressupScript.DressPanel_Creation", "arg": 3, "target": "Canvas/Dressup"}
//
// The name is resolved once, when the scene is read (a delayed call: when it is scheduled), so
// a misspelt operation is a scene-data error. The receiver is found each time the call runs,
// since the scene changes under it, by one rule: the first component of the type on the target
// object; with no target, the first one of the scene, an active one before an inactive one.
// Animation events and delayed calls name no target: their own object, their own component.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component_registry.h"

namespace platform {

class Component;
class Engine;
class FieldReader;
class SceneObject;

class OpBinding {
  public:
    OpBinding() = default;

    // "Type.Operation"; nothing when either part is unknown.
    static std::optional<OpBinding> resolve(std::string_view qualified);
    // Operation `operation` of `type`; nothing when the type has no such operation.
    static std::optional<OpBinding> resolve(const ComponentType& type, std::string_view operation);

    // Reads one binding record: "op" (required) and, when `argAndTarget`, "arg" (kept in the
    // JSON type the designer wrote) and "target". Errors carry the record's pointers.
    static OpBinding read(FieldReader& record, bool argAndTarget = true);
    // Reads field `key`, an array of binding records with "op", "arg" and "target".
    static bool readList(FieldReader& fields, std::string_view key, std::vector<OpBinding>& out);

    const std::string& operation() const { return qualified_; }  // "Type.Operation"
    const ComponentType* type() const { return type_; }
    const OpArg& arg() const { return arg_; }
    const std::string& targetPath() const { return targetPath_; }

    // True when this calls `operation` ("Type.Operation"), with `arg` when one is given.
    bool calls(std::string_view operation, const OpArg* arg = nullptr) const;

    // The first component of the type on `object`.
    Component* receiverOn(const SceneObject& object) const;
    // The receiver in the running scene, by the rule above; null when there is none.
    Component* receiverIn(const Engine& engine) const;

    // Runs the operation on `receiver`, a component of the type. `caller` names who calls
    // ("the button") in the log: an exception the operation throws is logged as "Operation
    // Type.Operation, called by <caller>, stopped on an exception: ..." and goes no further.
    // True when the operation ran to its end.
    bool invoke(Component& receiver, std::string_view caller) const;
    // Finds the receiver in the running scene and runs the operation on it; with no receiver,
    // logs "No Type in the scene for <caller>'s operation Type.Operation" and returns false.
    bool invokeIn(const Engine& engine, std::string_view caller) const;

  private:
    OpBinding(const ComponentType& type, const Operation& call, std::string qualified)
        : qualified_(std::move(qualified)), type_(&type), call_(&call) {}

    std::string qualified_;
    const ComponentType* type_ = nullptr;
    const Operation* call_ = nullptr;
    OpArg arg_;
    std::string targetPath_;
};

}  // namespace platform
