#pragma once
#include <string>
#include <variant>

namespace engine {

class Object;
class TypeInfo;

/// The optional argument of an operation called by name (buttons, animation
/// events, delayed calls): nothing, a bool, an integer, a float, a text or an object.
using Arg = std::variant<std::monostate, bool, int, float, std::string, Object*>;

/// Anything whose fields and operations are registered by name: components and
/// configuration assets.
class Describable {
public:
    virtual ~Describable() = default;
    /// The registered description of this object's type, or nullptr when unregistered.
    const TypeInfo* Type() const { return type_; }

private:
    friend class Registry;
    friend class Object;
    const TypeInfo* type_ = nullptr;
};

}  // namespace engine
