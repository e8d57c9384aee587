#pragma once
#include <string>

#include "engine/core/Describable.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Object;

/// One call that scene data binds to an interface event (a button's onClick, an event
/// trigger): a registered operation of a component of some object, with an optional
/// argument. Written in scene data as
///   {"object": "HUD", "component": "Tarvelo.Common.HUD", "operation": "Pause"}
/// with "argument": a bool, a number, a text (also an enumeration's value name), or an
/// object path for an operation that takes an object. Paths are resolved in the scene (or
/// template) being loaded. The object, the component on it (its exact registered type), the
/// operation and the argument's kind are all checked when the scene loads.
struct OperationTarget {
    /// The component called (resolved at load); reads as empty once it is destroyed.
    Ref<Component> component;
    /// The registered operation's name.
    std::string operation;
    /// The argument as read from data (an object argument is kept in objectArgument).
    Arg argument{};
    Ref<Object> objectArgument;
    bool takesObject = false;

    /// Calls the operation; false (and a logged error) when the component is gone.
    bool Call() const;
};

template <>
struct FieldCodec<OperationTarget> {
    static const char* TypeName() { return "operation target"; }
    static bool Read(const Value& v, OperationTarget& out, LoadContext& ctx, std::string& err);
};

}  // namespace engine
