/*
 * Keeps the table of component and asset types and answers lookups by name or by C++ type.
 * Registration only queues an entry; the first lookup, listing or count afterwards runs Finalize,
 * which builds the descriptions and fills both indexes. Create and Attach then tie an instance to
 * its description, and Call runs a named operation on a component and logs a failure.
 */
#include "engine/core/Registry.h"

#include <algorithm>
#include <exception>
#include <map>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Log.h"

namespace engine {

namespace {
struct Pending {
    const char* name;
    TypeKind kind;
    std::type_index type;
    std::function<std::unique_ptr<Describable>()> create;
    Registry::Describer describe;
};

struct Tables {
    std::vector<Pending> pending;
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    bool finalized = false;
};

// A function-local static is built on first use, so registrars in other translation units can add
// to it whatever order static initialisers run in.
Tables& T() {
    static Tables tables;
    return tables;
}
}  // namespace

const Field* TypeInfo::FindField(std::string_view n) const {
    for (const Field& f : fields) {
        if (f.name == n) return &f;
    }
    return nullptr;
}

// The pointer leads into the operations vector, and the scheduler keeps it for delayed calls, so
// the list must not change once the type is described.
const Operation* TypeInfo::FindOperation(std::string_view n) const {
    for (const Operation& o : operations) {
        if (o.name == n) return &o;
    }
    return nullptr;
}

void Registry::Add(const char* name, TypeKind kind, std::type_index type,
                   std::function<std::unique_ptr<Describable>()> create, Describer describe) {
    Tables& t = T();
    t.pending.push_back({name, kind, type, std::move(create), describe});
    // A late registration reopens the table, so the next lookup describes it too.
    t.finalized = false;
}

void Registry::Finalize() {
    Tables& t = T();
    if (t.finalized) return;
    // Set before the describers run, so a lookup made inside one returns here at once instead of
    // recursing. The swap likewise keeps the loop's vector apart from new registrations.
    t.finalized = true;
    std::vector<Pending> pending;
    pending.swap(t.pending);
    for (Pending& p : pending) {
        auto info = std::make_unique<TypeInfo>();
        info->name = p.name;
        info->kind = p.kind;
        info->type = p.type;
        info->create = std::move(p.create);
        info->index = t.types.size();
        p.describe(*info);
        TypeInfo* raw = info.get();
        // If a name is registered twice, the later one answers lookups; the earlier keeps its
        // place and index in types.
        t.byName[info->name] = raw;
        t.byType[p.type] = raw;
        t.types.push_back(std::move(info));
    }
}

const TypeInfo* Registry::Find(std::string_view name) {
    Finalize();
    Tables& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) {
    Finalize();
    Tables& t = T();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::Names(TypeKind kind) {
    Finalize();
    std::vector<std::string> out;
    for (const auto& [name, info] : T().byName) {
        if (info->kind == kind) out.push_back(name);
    }
    return out;
}

size_t Registry::TypeCount() {
    Finalize();
    return T().types.size();
}

std::unique_ptr<Describable> Registry::Create(const TypeInfo& info) {
    std::unique_ptr<Describable> d = info.create();
    // Keeps the address, so info must outlive the instance. Registered ones do: they are held by
    // unique_ptr and do not move as the table grows.
    d->type_ = &info;
    return d;
}

// typeid on a reference gives the dynamic type; an unregistered one leaves the description null.
void Registry::Attach(Describable& d) { d.type_ = Find(std::type_index(typeid(d))); }

void Registry::Call(Component& target, const Operation& op, const Arg& arg) {
    // A logged failure lets the scheduler carry on with the other calls due in the frame.
    try {
        op.call(target, arg);
    } catch (const std::exception& e) {
        Log::CountException();
        Log::Error("exception in " + target.GetObject().Path() + " " + std::string(target.TypeName()) + "." + op.name +
                   ": " + e.what());
    }
}

std::string RegisteredName(std::type_index type) {
    const TypeInfo* info = Registry::Find(type);
    return info ? info->name : std::string(type.name());
}

}  // namespace engine
