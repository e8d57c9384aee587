#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Describable.h"
#include "engine/core/FieldCodec.h"
#include "engine/data/Value.h"

namespace engine {

class Component;

/// Collects the problems found while checking a component after its fields were set.
class ValidationReport {
public:
    /// Refuses the field with a reason; the loader adds the file and the object path.
    void Fail(std::string field, std::string message) { problems_.push_back({std::move(field), std::move(message)}); }
    struct Problem {
        std::string field;
        std::string message;
    };
    const std::vector<Problem>& Problems() const { return problems_; }

private:
    std::vector<Problem> problems_;
};

/// One scene-configured field of a registered type.
struct Field {
    std::string name;
    std::string typeName;
    bool required = false;
    /// Reads the value into the object; false with an error message on a bad value.
    std::function<bool(Describable&, const Value&, LoadContext&, std::string&)> read;
    /// True when the field holds an unset reference (checked for required fields).
    std::function<bool(const Describable&)> isUnset;
};

/// One operation callable by name (buttons, animation events, delayed calls).
struct Operation {
    std::string name;
    ArgKind argument = ArgKind::None;
    std::function<void(Describable&, const Arg&)> call;
};

enum class TypeKind : uint8_t { Component, Asset };

/// The registered description of a component or asset type.
class TypeInfo {
public:
    std::string name;
    /// A component type with a per-frame step of its own (false: Component's empty one; the
    /// world does not call it).
    bool updates = true;
    /// Dense number of the type, 0 to Registry::TypeCount() - 1, for per-type tables.
    size_t index = 0;
    TypeKind kind = TypeKind::Component;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Describable>()> create;
    std::vector<Field> fields;
    std::vector<Operation> operations;
    std::vector<std::function<void(const Describable&, ValidationReport&)>> validators;

    const Field* FindField(std::string_view n) const;
    const Operation* FindOperation(std::string_view n) const;
};

template <typename T>
class TypeBuilder;

/// The one registry of component and asset types: each type declares its fields and
/// operations once; the loader, the validator, buttons, animation events and
/// delayed calls all read this.
class Registry {
public:
    using Describer = void (*)(TypeInfo&);

    /// Called by the registration macro from a static initialiser.
    static void Add(const char* name, TypeKind kind, std::type_index type,
                    std::function<std::unique_ptr<Describable>()> create, Describer describe);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <typename T>
    static const TypeInfo* Of() { return Find(std::type_index(typeid(T))); }
    /// Every registered type name of a kind, sorted (for error messages).
    static std::vector<std::string> Names(TypeKind kind);
    /// Number of registered types (components and assets).
    static size_t TypeCount();
    /// Makes an instance of a registered type with its type description attached.
    static std::unique_ptr<Describable> Create(const TypeInfo& info);
    /// Attaches the description of an instance's dynamic type (components added in code).
    static void Attach(Describable& d);
    /// Calls an operation, catching and logging any exception at the boundary.
    static void Call(Component& target, const Operation& op, const Arg& arg);

private:
    static void Finalize();
};

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// Declares a scene-configured field.
    template <typename C, typename F>
    TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field belongs to this type or a base");
        engine::Field f;
        f.name = name;
        f.typeName = FieldCodec<F>::TypeName();
        f.read = [member](Describable& d, const Value& v, LoadContext& ctx, std::string& err) {
            return FieldCodec<F>::Read(v, static_cast<C&>(d).*member, ctx, err);
        };
        f.isUnset = [member](const Describable& d) { return FieldIsUnset(static_cast<const C&>(d).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// Marks the last declared field as required: scene data must set it.
    TypeBuilder& Required() {
        if (!info_.fields.empty()) info_.fields.back().required = true;
        return *this;
    }

    /// Declares an operation callable by name.
    template <typename C, typename R>
    TypeBuilder& Operation(const char* name, R (C::*method)()) {
        engine::Operation op;
        op.name = name;
        op.argument = ArgKind::None;
        op.call = [method](Describable& d, const Arg&) { (static_cast<C&>(d).*method)(); };
        info_.operations.push_back(std::move(op));
        return *this;
    }
    template <typename C, typename R, typename A>
    TypeBuilder& Operation(const char* name, R (C::*method)(A)) {
        using P = std::remove_cvref_t<A>;
        engine::Operation op;
        op.name = name;
        op.argument = ArgTraits<P>::kind;
        op.call = [method](Describable& d, const Arg& a) { (static_cast<C&>(d).*method)(ArgTraits<P>::From(a)); };
        info_.operations.push_back(std::move(op));
        return *this;
    }

    /// Checks run after the fields are set, before any step: refuse bad data at load.
    TypeBuilder& Validate(void (*check)(const T&, ValidationReport&)) {
        info_.validators.push_back([check](const Describable& d, ValidationReport& r) { check(static_cast<const T&>(d), r); });
        return *this;
    }

    /// Takes the fields, operations and checks of a registered base type.
    template <typename Base>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        TypeInfo base;
        TypeBuilder<Base> b(base);
        Base::Describe(b);
        for (auto& f : base.fields) info_.fields.push_back(std::move(f));
        for (auto& o : base.operations) info_.operations.push_back(std::move(o));
        for (auto& v : base.validators) info_.validators.push_back(std::move(v));
        return *this;
    }

private:
    TypeInfo& info_;
};

class Component;

/// Whether a component type has a per-frame step other than Component's empty one: the step
/// named from a class derived from the type is a member of the class that declares it last. A
/// step declared private below Component cannot be named here, and counts as its own.
template <typename T>
struct UpdateProbe : T {
    static constexpr bool Overrides() {
        if constexpr (requires { &UpdateProbe::OnUpdate; }) {
            return !std::is_same_v<decltype(&UpdateProbe::OnUpdate), void (Component::*)()>;
        } else {
            return true;
        }
    }
};

template <typename T>
struct Registrar {
    Registrar(const char* name, TypeKind kind) {
        Registry::Add(
            name, kind, std::type_index(typeid(T)), []() -> std::unique_ptr<Describable> { return std::make_unique<T>(); },
            [](TypeInfo& info) {
                if constexpr (std::is_base_of_v<Component, T> && !std::is_final_v<T>) {
                    info.updates = UpdateProbe<T>::Overrides();
                }
                if constexpr (requires(TypeBuilder<T>& b) { T::Describe(b); }) {
                    TypeBuilder<T> b(info);
                    T::Describe(b);
                } else {
                    (void)info;
                }
            });
    }
};

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
/// Registers a component type under its scene-data name; the type may declare
/// `static void Describe(engine::TypeBuilder<T>&)` to list fields and operations.
#define ENGINE_REGISTER_COMPONENT(Type, Name) \
    static ::engine::Registrar<Type> ENGINE_CONCAT(engineRegistrar_, __LINE__){Name, ::engine::TypeKind::Component}
/// Registers a configuration asset type (loaded from assets/data/<name>.json).
#define ENGINE_REGISTER_ASSET(Type, Name) \
    static ::engine::Registrar<Type> ENGINE_CONCAT(engineRegistrar_, __LINE__){Name, ::engine::TypeKind::Asset}
