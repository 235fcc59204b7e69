/*
 * Turns "Type.Operation" text into a call on a live component. Resolving looks up the type and
 * operation in the registry once and keeps pointers to both; the receiver is searched for again on
 * each invokeIn. The call itself runs through runGuarded, so a throwing operation becomes a log
 * line and a false result.
 */
#include "platform/scene/op_binding.h"

#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/scene/guarded.h"
#include "platform/scene/scene_object.h"
#include "platform/system/log.h"

namespace platform {

std::optional<OpBinding> OpBinding::resolve(std::string_view qualified) {
    // Splits at the first dot: "QuitPopup.Open" gives type "QuitPopup" and operation "Open", while
    // a second dot would stay in the operation name.
    const size_t dot = qualified.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const ComponentType* type = ComponentRegistry::instance().find(qualified.substr(0, dot));
    if (!type) return std::nullopt;
    return resolve(*type, qualified.substr(dot + 1));
}

std::optional<OpBinding> OpBinding::resolve(const ComponentType& type, std::string_view operation) {
    const Operation* call = type.operation(operation);
    if (!call) return std::nullopt;
    // The binding keeps the addresses of the type and operation, so both must outlive it and stay
    // in place.
    return OpBinding(type, *call, type.name + "." + std::string(operation));
}

OpBinding OpBinding::read(FieldReader& record, bool argAndTarget) {
    std::string qualified;
    if (!record.read("op", qualified))
        record.fail(record.pointerOf("op"), "a binding needs \"op\"");
    std::optional<OpBinding> binding = resolve(qualified);
    // The dereferences below need a resolved binding, so fail must not return here.
    if (!binding) record.fail(record.pointerOf("op"), "unknown operation '" + qualified + "'");
    if (!argAndTarget) return *binding;
    // The argument keeps the JSON type the designer wrote.
    if (const nlohmann::json* arg = record.readRaw("arg")) {
        // Integers are tested first because is_number is also true for them: 3 is stored as an
        // int, 3.0 as a float. A null leaves the argument at its default.
        if (arg->is_number_integer())
            binding->arg_ = arg->get<int>();
        else if (arg->is_number())
            binding->arg_ = arg->get<float>();
        else if (arg->is_string())
            binding->arg_ = arg->get<std::string>();
        else if (arg->is_boolean())
            binding->arg_ = arg->get<bool>();
        else if (!arg->is_null())
            record.fail(record.pointerOf("arg"), "expected a number, string or boolean");
    }
    record.read("target", binding->targetPath_);
    return *binding;
}

bool OpBinding::readList(FieldReader& fields, std::string_view key, std::vector<OpBinding>& out) {
    return fields.readRecords<OpBinding>(key, out,
                                         [](OpBinding& b, FieldReader& r) { b = read(r); });
}

bool OpBinding::calls(std::string_view operation, const OpArg* arg) const {
    // Arguments are compared by what describeArg gives for them, and a null arg matches a binding
    // with any argument.
    return qualified_ == operation && (!arg || describeArg(arg_) == describeArg(*arg));
}

Component* OpBinding::receiverOn(const SceneObject& object) const {
    for (const auto& c : object.components()) {
        // Compares type descriptors by address, so only a component with exactly this registered
        // type matches.
        if (c->type() == type_) return c.get();
    }
    return nullptr;
}

Component* OpBinding::receiverIn(const Engine& engine) const {
    if (targetPath_.empty()) return engine.findComponentOfType(type_);
    const SceneObject* object = engine.findPath(targetPath_);
    return object ? receiverOn(*object) : nullptr;
}

bool OpBinding::invoke(Component& receiver, std::string_view caller) const {
    if (!call_) return false;  // a binding that was never resolved calls nothing
    // The description ends in a comma because the logger appends " stopped on an exception" to it.
    return runGuarded(
        [&] { (*call_)(receiver, arg_); },
        [&] { return "Operation " + qualified_ + ", called by " + std::string(caller) + ","; });
}

bool OpBinding::invokeIn(const Engine& engine, std::string_view caller) const {
    // A default-constructed binding has no type; leaving here keeps the error message below from
    // dereferencing null.
    if (!type_) return false;
    Component* receiver = receiverIn(engine);
    if (!receiver) {
        log::error("No " + type_->name + " in the scene for " + std::string(caller) +
                   "'s operation " + qualified_);
        return false;
    }
    return invoke(*receiver, caller);
}

}  // namespace platform
