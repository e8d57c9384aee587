/*
 * Turns a scene data entry into a bound operation call and later carries that call out. Read
 * resolves the object, then the component on it, then the operation, and last fits the argument to
 * the kind the operation declares, stopping at the first problem with a message in err. Call works
 * from the stored reference, name and argument, so no path is looked up again when it runs.
 */
#include "engine/ui/OperationTarget.h"

#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/data/Log.h"

namespace engine {

namespace {
// The words complete the sentence built by refuse in Read: "takes no argument", "takes a number
// argument".
const char* KindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no";
        case ArgKind::Bool: return "a bool";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a number";
        case ArgKind::String: return "a text";
        case ArgKind::Object: return "an object path";
    }
    return "an unknown";
}

// Fetches a required, non-empty text member; on failure it fills err and returns null. The pointer
// refers into v, so it is good only while v lives.
const std::string* Text(const Value& v, const char* key, std::string& err) {
    const Value* m = v.Get(key);
    if (!m || !m->IsString() || m->AsString().empty()) {
        err = std::string("\"") + key + "\" must name " + (std::string_view(key) == "object" ? "an object path" : "a name");
        return nullptr;
    }
    return &m->AsString();
}
}  // namespace

bool FieldCodec<OperationTarget>::Read(const Value& v, OperationTarget& out, LoadContext& ctx, std::string& err) {
    if (!v.IsObject()) {
        err = std::string("expected {\"object\", \"component\", \"operation\"}, found ") + v.KindName();
        return false;
    }
    // Unknown keys are refused so that a misspelt "argument" is reported instead of being ignored.
    for (const auto& [key, value] : v.Members()) {
        (void)value;
        if (key != "object" && key != "component" && key != "operation" && key != "argument") {
            err = "unknown key \"" + key + "\"";
            return false;
        }
    }
    const std::string* path = Text(v, "object", err);
    if (!path) return false;
    const std::string* typeName = Text(v, "component", err);
    if (!typeName) return false;
    const std::string* opName = Text(v, "operation", err);
    if (!opName) return false;

    Object* object = ctx.ResolveObject(*path);
    if (!object) return (err = "no object \"" + *path + "\"", false);
    const TypeInfo* info = Registry::Find(*typeName);
    if (!info || info->kind != TypeKind::Component) return (err = "unknown component \"" + *typeName + "\"", false);
    Component* target = nullptr;
    for (const auto& c : object->Components()) {
        // Types are compared exactly, so a component of a derived type does not match; if the
        // object has several of this type, the first one is taken.
        if (c->Type() == info) {
            target = c.get();
            break;
        }
    }
    if (!target) return (err = "object \"" + *path + "\" has no " + *typeName, false);
    const Operation* op = info->FindOperation(*opName);
    if (!op) {
        std::string known;
        for (const Operation& o : info->operations) known += (known.empty() ? "" : ", ") + o.name;
        err = *typeName + " has no operation \"" + *opName + "\"" + (known.empty() ? "" : " (it has " + known + ")");
        return false;
    }

    // Reset only after all the lookups, so an earlier failure leaves out untouched, while a
    // refused argument leaves it with its target already set.
    out = OperationTarget{};
    out.component = Ref<Component>(target);
    out.operation = op->name;
    const Value* arg = v.Get("argument");
    // An explicit null counts as no argument: fine for an operation that takes none, refused for a
    // bool, integer, number or text.
    const bool given = arg && !arg->IsNull();
    auto refuse = [&] {
        err = "operation \"" + op->name + "\" takes " + KindName(op->argument) + " argument";
        if (given) err += std::string(", found ") + arg->KindName();
        return false;
    };
    switch (op->argument) {
        case ArgKind::None:
            if (given) return refuse();
            break;
        case ArgKind::Bool:
            if (!given || !arg->IsBool()) return refuse();
            out.argument = arg->AsBool();
            break;
        case ArgKind::Int:
            // An integer, or the name of an enumeration's value.
            if (given && arg->IsInt()) {
                // Range-checked: the conversion would otherwise hand on another integer.
                if (arg->AsInt() < std::numeric_limits<int>::min() || arg->AsInt() > std::numeric_limits<int>::max()) {
                    return (err = "argument: value " + std::to_string(arg->AsInt()) + " is out of range", false);
                }
                out.argument = static_cast<int>(arg->AsInt());
            } else if (given && arg->IsString()) {
                // The name is kept as text and is not checked here against the enumeration.
                out.argument = arg->AsString();
            } else {
                return refuse();
            }
            break;
        case ArgKind::Float:
            if (!given || !arg->IsNumber()) return refuse();
            out.argument = static_cast<float>(arg->AsNumber());
            break;
        case ArgKind::String:
            if (!given || !arg->IsString()) return refuse();
            out.argument = arg->AsString();
            break;
        case ArgKind::Object:
            // Set even when no object is given, so that Call passes a null object rather than the
            // empty argument.
            out.takesObject = true;
            if (!arg || arg->IsNull()) break;  // explicitly none
            if (!arg->IsString()) return refuse();
            if (Object* o = ctx.ResolveObject(arg->AsString())) {
                out.objectArgument = Ref<Object>(o);
            } else {
                return (err = "argument: no object \"" + arg->AsString() + "\"", false);
            }
            break;
    }
    return true;
}

bool OperationTarget::Call() const {
    Component* c = component.get();
    if (!c) {
        Log::Error("the target of \"" + operation + "\" is gone");
        return false;
    }
    // The raw pointer is taken at call time instead of being stored in argument, where it could
    // outlive the object.
    if (takesObject) return c->CallOperation(operation, Arg(objectArgument.get()));
    return c->CallOperation(operation, argument);
}

}  // namespace engine
