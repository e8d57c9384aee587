/*
 * Turns JSON files for scenes, templates and assets into checked data and dormant objects. Text is
 * parsed to a Value tree, ParseObject turns its entries into ObjectData, CheckDepth bounds the
 * nesting, and BuildDormant creates the objects and then fills their components through
 * ApplyFields. Field readers come back through UnitContext to Template and AssetByName, so loading
 * one file can load others in turn. Templates and assets stay in process-wide caches. Component
 * data points into the parsed document, which must therefore live as long as that data.
 */
#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/data/Registry.h"
#include "engine/data/RenamedNames.h"

namespace engine {

// Destroying the dormant objects held in built needs Object as a complete type, which the includes
// above provide.
SceneData::SceneData() = default;
SceneData::~SceneData() = default;

namespace {

// Chosen once, on first use: a non-empty TARVELO_ASSETS wins over the TARVELO_ASSET_DIR default. A
// later change of the environment has no effect; SetAssetDir does.
std::string& AssetDirRef() {
    static std::string dir = [] {
        const char* env = std::getenv("TARVELO_ASSETS");
        return std::string(env && *env ? env : TARVELO_ASSET_DIR);
    }();
    return dir;
}

std::string& GeneratedDirRef() {
    static std::string dir = [] {
        const char* env = std::getenv("TARVELO_GENERATED");
        return std::string(env && *env ? env : TARVELO_GENERATED_DIR);
    }();
    return dir;
}

// The std::less<> comparison lets find take a string_view without building a string. Each template
// sits behind a unique_ptr, so a pointer handed out stays valid while the map grows.
std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>>& Templates() {
    static std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> t;
    return t;
}

std::map<std::string, std::unique_ptr<Describable>, std::less<>>& Assets() {
    static std::map<std::string, std::unique_ptr<Describable>, std::less<>> a;
    return a;
}

// Names of the templates being loaded right now, nested loads included. A name has to leave the
// set on failure as well as on success, or the next request for it would be refused as containing
// itself.
std::set<std::string, std::less<>>& TemplatesLoading() {
    static std::set<std::string, std::less<>> s;
    return s;
}

// With two numbers z becomes 0, so [3, 4] gives (3, 4, 0). out is written only after every element
// has passed.
bool ReadVec(const Value& v, Vec3& out, std::string& err) {
    if (!v.IsArray() || v.Size() < 2 || v.Size() > 3) return (err = "expected a list of 2 or 3 numbers", false);
    float f[3] = {0, 0, 0};
    for (size_t i = 0; i < v.Size(); ++i) {
        if (!v[i].IsNumber()) return (err = "expected numbers", false);
        f[i] = static_cast<float>(v[i].AsNumber());
    }
    out = {f[0], f[1], f[2]};
    return true;
}

// Checks the shape of one object entry and its children.
bool ParseObject(const Value& v, const std::string& file, const std::string& parentPath, ObjectData& out,
                 std::string& error) {
    // Used until the object's own name is known, with "?" in its place: under Root/Arm a message
    // starts with "scenes/a.json: Root/Arm/?: ".
    const std::string where = file + ": " + (parentPath.empty() ? "" : parentPath + "/");
    if (!v.IsObject()) return (error = where + "?: an object entry must be an object", false);
    // Looked up before the other keys are read, wherever it stands in the entry, so that the
    // entry's own keys override the template's values.
    const Value* tmplName = v.Get("template");
    if (tmplName) {
        if (!tmplName->IsString()) return (error = where + "?: template: expected a template name", false);
        const ObjectTemplate* t = SceneLoader::Template(tmplName->AsString(), error);
        if (!t) {
            // Name the scene and the object that asked, then what is wrong with the template.
            const Value* own = v.Get("name");
            const std::string who = own && own->IsString() ? own->AsString() : tmplName->AsString();
            error = where + who + ": template \"" + tmplName->AsString() + "\": " + error;
            return false;
        }
        // Starts from a copy of the template's root. Later keys overwrite tag, on, position,
        // rotation and scale, while components and children are added after the template's own.
        // The copied ComponentData still point into the cached template's document.
        out = t->root;
    }
    const Value* name = v.Get("name");
    if (name && !name->IsString()) return (error = where + "?: name: expected a text", false);
    if (!name && !tmplName) return (error = where + "?: an object needs a name", false);
    // An entry that uses a template may leave out its name and then keeps the name of the
    // template's root.
    if (name) out.name = name->AsString();
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + out.name;
    const std::string at = file + ": " + path + ": ";
    for (const auto& [key, value] : v.Members()) {
        std::string err;
        if (key == "name" || key == "template") continue;
        if (key == "tag") {
            if (!value.IsString()) return (error = at + "tag: expected a text", false);
            out.tag = value.AsString();
        } else if (key == "on") {
            if (!value.IsBool()) return (error = at + "on: expected a bool", false);
            out.active = value.AsBool();
        } else if (key == "position") {
            if (!ReadVec(value, out.position, err)) return (error = at + "position: " + err, false);
        } else if (key == "rotation") {
            if (!ReadVec(value, out.rotation, err)) return (error = at + "rotation: " + err, false);
        } else if (key == "scale") {
            if (!ReadVec(value, out.scale, err)) return (error = at + "scale: " + err, false);
        } else if (key == "components") {
            if (!value.IsArray()) return (error = at + "components: expected a list", false);
            for (const Value& c : value.Items()) {
                // An entry that is not an object gives a null type here, so it gets the same
                // refusal as one without a "type".
                const Value* type = c.IsObject() ? c.Get("type") : nullptr;
                if (!type || !type->IsString()) return (error = at + "components: each needs a \"type\"", false);
                const TypeInfo* info = Registry::Find(type->AsString());
                if (!info || info->kind != TypeKind::Component) {
                    return (error = at + "unknown component \"" + type->AsString() + "\"" +
                                    RenamedNames::Hint(type->AsString()),
                            false);
                }
                ComponentData cd;
                cd.type = info;
                // Only the address of the JSON entry is kept. BuildDormant reads the fields from
                // it once all objects exist, so the document must neither be changed nor destroyed
                // before that.
                cd.fields = &c;
                // Read here because it belongs to the component base and not to the type's own
                // fields; ApplyFields skips the key for that reason.
                if (const Value* en = c.Get("enabled")) {
                    if (!en->IsBool()) return (error = at + info->name + ".enabled: expected a bool", false);
                    cd.enabled = en->AsBool();
                }
                out.components.push_back(cd);
            }
        } else if (key == "children") {
            if (!value.IsArray()) return (error = at + "children: expected a list", false);
            for (const Value& c : value.Items()) {
                ObjectData child;
                // The child gets this object's full path as its parent path, so its message is
                // already complete and is passed up unchanged.
                if (!ParseObject(c, file, path, child, error)) return false;
                out.children.push_back(std::move(child));
            }
        } else {
            // An old key gets its new name in the message: `unknown key "active" (now "on")`.
            return (error = at + "unknown key \"" + key + "\"" + RenamedNames::Hint(key), false);
        }
    }
    return true;
}

/// Refuses a hierarchy deeper than kMaxObjectDepth (templates inside templates can stack up
/// beyond what one file's nesting allows), naming the path where it goes too deep.
bool CheckDepth(const ObjectData& root, const std::string& file, std::string& error) {
    struct Level {
        const ObjectData* object;
        size_t depth;
        std::string path;
    };
    // An explicit stack keeps this walk from using call depth. The root counts as level 1, so the
    // first object refused is one at kMaxObjectDepth + 1. The check has to come before
    // BuildDormant, which recurses once per level.
    std::vector<Level> stack{{&root, 1, root.name}};
    while (!stack.empty()) {
        Level l = std::move(stack.back());
        stack.pop_back();
        if (l.depth > SceneLoader::kMaxObjectDepth) {
            error = file + ": " + l.path + ": objects nested deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) +
                    " levels";
            return false;
        }
        for (const ObjectData& c : l.object->children) stack.push_back({&c, l.depth + 1, l.path + "/" + c.name});
    }
    return true;
}

// Resolves the names that field values use, within one batch of objects built together. It keeps a
// reference to the caller's list and not a copy, so the list must outlive it.
class UnitContext : public LoadContext {
public:
    explicit UnitContext(std::vector<std::unique_ptr<Object>>& roots) : roots_(roots) {}
    Object* ResolveObject(std::string_view path) override {
        if (path == "." && !roots_.empty()) return roots_.front().get();
        // For "Arm/Hand", first is "Arm" and the rest is searched below each root of that name.
        // With two roots called Arm, the second is still tried when the first has no Hand; a plain
        // "Arm" returns the first of them.
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (auto& r : roots_) {
            if (r->Name() != first) continue;
            if (slash == std::string_view::npos) return r.get();
            if (Object* o = r->Find(path.substr(slash + 1))) return o;
        }
        // A template's own children may be named from its root.
        if (roots_.size() == 1) {
            if (Object* o = roots_.front()->Find(path)) return o;
        }
        return nullptr;
    }
    const ObjectTemplate* ResolveTemplate(std::string_view name, std::string& error) override {
        return SceneLoader::Template(name, error);
    }
    Describable* ResolveAsset(std::string_view name, std::type_index type, std::string& error) override {
        return SceneLoader::AssetByName(name, type, error);
    }

private:
    std::vector<std::unique_ptr<Object>>& roots_;
};

// Fills one component or asset in three passes: read the given fields, check the required ones,
// then run the type's validators, which therefore see the finished values. It stops at the first
// failure and leaves the target partly filled, so the caller has to discard it.
bool ApplyFields(Describable& target, const TypeInfo& info, const Value& fields, LoadContext& ctx,
                 const std::string& where, std::string& error) {
    std::set<std::string_view> seen;
    for (const auto& [key, value] : fields.Members()) {
        if (key == "type" || key == "enabled") continue;
        const Field* f = info.FindField(key);
        if (!f) return (error = where + info.name + ": unknown field \"" + key + "\"" + RenamedNames::Hint(key), false);
        std::string err;
        if (!f->read(target, value, ctx, err)) return (error = where + info.name + "." + key + ": " + err, false);
        seen.insert(f->name);
    }
    for (const Field& f : info.fields) {
        if (!f.required) continue;
        // A required field must be named in the entry and also be set after reading, so a default
        // value in the type does not satisfy it.
        if (!seen.count(f.name) || f.isUnset(target)) {
            return (error = where + info.name + "." + f.name + ": a required reference is not set", false);
        }
    }
    ValidationReport report;
    for (const auto& check : info.validators) check(target, report);
    if (!report.Problems().empty()) {
        // Only the first problem reaches the message; one without a field names just the type.
        const auto& p = report.Problems().front();
        error = where + info.name + (p.field.empty() ? "" : "." + p.field) + ": " + p.message;
        return false;
    }
    return true;
}

}  // namespace

const std::string& SceneLoader::AssetDir() { return AssetDirRef(); }
void SceneLoader::SetAssetDir(std::string dir) {
    AssetDirRef() = std::move(dir);
    // The cached entries came from the previous folder and would otherwise keep answering for
    // names in the new one.
    ClearCaches();
}
const std::string& SceneLoader::GeneratedDir() { return GeneratedDirRef(); }
void SceneLoader::SetGeneratedDir(std::string dir) { GeneratedDirRef() = std::move(dir); }

// Binary mode keeps the bytes unchanged. An empty file succeeds with an empty text; a file that
// cannot be opened leaves out untouched.
bool SceneLoader::ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Checks the scene's structure without building its objects; component fields are not read until
// BuildDormant. The file argument is only a label for messages and is not opened here.
std::unique_ptr<SceneData> SceneLoader::ParseScene(std::string_view name, std::string_view file, std::string_view text,
                                                   std::string& error) {
    auto data = std::make_unique<SceneData>();
    data->name = std::string(name);
    data->file = std::string(file);
    std::string perr;
    // Parsed straight into its final home, because ParseObject stores pointers into this tree.
    // perr begins with line and column, so a message reads "scenes/a.json:3:5: ...".
    if (!ParseJson(text, data->document, perr)) {
        error = data->file + ":" + perr;
        return nullptr;
    }
    const Value* objects = data->document.IsObject() ? data->document.Get("objects") : nullptr;
    if (!objects || !objects->IsArray()) {
        error = data->file + ": a scene is an object with a list \"objects\"";
        return nullptr;
    }
    for (const auto& [key, value] : data->document.Members()) {
        (void)value;
        if (key != "objects" && key != "comment") {
            error = data->file + ": unknown key \"" + key + "\"";
            return nullptr;
        }
    }
    for (const Value& o : objects->Items()) {
        ObjectData od;
        if (!ParseObject(o, data->file, "", od, error)) return nullptr;
        if (!CheckDepth(od, data->file, error)) return nullptr;
        data->roots.push_back(std::move(od));
    }
    return data;
}

namespace {
// A function-local static exists from its first use, so checks can be added during static
// initialisation, whatever the order of the source files.
std::vector<SceneLoader::UnitCheck>& UnitChecks() {
    static std::vector<SceneLoader::UnitCheck> checks;
    return checks;
}
}  // namespace

void SceneLoader::AddUnitCheck(UnitCheck check) {
    // A null check is dropped here because BuildDormant calls each entry without testing it.
    if (check) UnitChecks().push_back(check);
}

// Creates all the objects first and fills their fields second, so a field may refer to an object
// that comes later or sits under another root. Every failure empties out, so the caller is never
// left with half-filled objects.
bool SceneLoader::BuildDormant(World& world, const std::string& file, const std::vector<const ObjectData*>& roots,
                               std::vector<std::unique_ptr<Object>>& out, std::string& error) {
    struct Pending {
        Describable* target;
        const ComponentData* data;
        Object* object;
    };
    std::vector<Pending> pending;
    // A std::function and not auto, because the lambda calls itself for the children.
    std::function<std::unique_ptr<Object>(const ObjectData&)> build = [&](const ObjectData& d) {
        std::unique_ptr<Object> o(new Object(world, d.name));
        // A parent takes its number before its children, and one child's whole subtree comes
        // before the next child.
        o->sequence_ = world.nextSequence_++;
        o->tag_ = d.tag;
        o->activeSelf_ = d.active;
        o->localPosition_ = d.position;
        o->localRotation_ = Quat::FromEuler(d.rotation);
        o->localScale_ = d.scale;
        for (const ComponentData& cd : d.components) {
            std::unique_ptr<Describable> made = Registry::Create(*cd.type);
            // The cast holds because ParseObject accepts only types whose kind is Component.
            // Ownership passes from made to c.
            std::unique_ptr<Component> c(static_cast<Component*>(made.release()));
            c->enabled_ = cd.enabled;
            Component* raw = o->Attach(std::move(c));
            // o.get() stays valid when o is later moved into its parent or into out, since only
            // the owning pointer moves.
            pending.push_back({raw, &cd, o.get()});
        }
        for (const ObjectData& child : d.children) {
            std::unique_ptr<Object> ch = build(child);
            ch->parent_ = o.get();
            o->children_.push_back(std::move(ch));
        }
        return o;
    };
    out.clear();
    for (const ObjectData* r : roots) out.push_back(build(*r));
    UnitContext ctx(out);
    for (const Pending& p : pending) {
        const std::string where = file + ": " + p.object->Path() + ": ";
        if (!ApplyFields(*p.target, *p.data->type, *p.data->fields, ctx, where, error)) {
            out.clear();
            return false;
        }
    }
    // These checks run after all fields are filled and receive the whole batch, so they can
    // compare objects with each other. An empty text means no problem.
    for (UnitCheck check : UnitChecks()) {
        const std::string problem = check(out);
        if (!problem.empty()) {
            error = file + ": " + problem;
            out.clear();
            return false;
        }
    }
    return true;
}

std::unique_ptr<SceneData> SceneLoader::ReadScene(std::string_view name, std::string& error) {
    // Kept relative, so messages say "scenes/menu.json" without the asset folder.
    const std::string file = "scenes/" + std::string(name) + ".json";
    std::string text;
    if (!ReadFile(AssetDir() + "/" + file, text)) {
        error = file + ": cannot read the file";
        return nullptr;
    }
    std::unique_ptr<SceneData> data = ParseScene(name, file, text, error);
    if (!data) return nullptr;
    std::vector<const ObjectData*> roots;
    // The addresses are taken only now that data->roots has stopped growing; an earlier push_back
    // could have moved the elements.
    for (const ObjectData& r : data->roots) roots.push_back(&r);
    if (!BuildDormant(World::Current(), data->file, roots, data->built, error)) return nullptr;
    return data;
}

// The result belongs to the cache. Only a template that passed its checks is stored, so a name
// that failed is read from disk again on the next request.
const ObjectTemplate* SceneLoader::Template(std::string_view name, std::string& error) {
    auto& cache = Templates();
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    const std::string file = "templates/" + std::string(name) + ".json";
    // If a holds b and b holds a, the second request for a finds the name here, and the refusal
    // travels back through b to the first request.
    if (TemplatesLoading().count(name)) {
        error = file + ": the template contains itself";
        return nullptr;
    }
    std::string text;
    if (!ReadFile(AssetDir() + "/" + file, text)) {
        error = file + ": no template \"" + std::string(name) + "\"";
        return nullptr;
    }
    auto t = std::make_unique<ObjectTemplate>();
    t->name = std::string(name);
    t->file = file;
    std::string perr;
    if (!ParseJson(text, t->document, perr)) {
        error = file + ":" + perr;
        return nullptr;
    }
    // Loading until checked whole: a template that names itself, through its objects or through
    // a field (a pool of its own copies), is refused here instead of loading itself forever.
    TemplatesLoading().insert(t->name);
    bool ok = ParseObject(t->document, file, "", t->root, error) && CheckDepth(t->root, file, error);
    // Build once, dormant, to check every field and reference now rather than at the first copy.
    if (World* w = World::CurrentOrNull(); ok && w) {
        std::vector<std::unique_ptr<Object>> probe;
        // The probe objects are destroyed at the end of this block, but they have drawn sequence
        // numbers from the world.
        ok = BuildDormant(*w, file, {&t->root}, probe, error);
    }
    TemplatesLoading().erase(t->name);
    if (!ok) return nullptr;
    const ObjectTemplate* raw = t.get();
    // Only the pointer moves into the cache, so the addresses that the template's ComponentData
    // hold in its document stay good.
    cache.emplace(t->name, std::move(t));
    return raw;
}

// Loads an asset on first request and then shares that one instance: later requests for the name
// get the same pointer until the caches are cleared.
Describable* SceneLoader::AssetByName(std::string_view name, std::type_index type, std::string& error) {
    auto& cache = Assets();
    const std::string file = "data/" + std::string(name) + ".json";
    auto check = [&](Describable* d) -> Describable* {
        // Compares the dynamic type exactly, so a class derived from the expected one is refused
        // too. Cache hits pass through here as well, because two fields may ask for one name with
        // different types.
        if (std::type_index(typeid(*d)) != type) {
            error = file + ": is a " + (d->Type() ? d->Type()->name : "?") + ", expected a " + RegisteredName(type);
            return nullptr;
        }
        return d;
    };
    if (auto it = cache.find(name); it != cache.end()) return check(it->second.get());
    std::string text;
    if (!ReadFile(AssetDir() + "/" + file, text)) {
        error = file + ": no asset \"" + std::string(name) + "\"";
        return nullptr;
    }
    Value doc;
    std::string perr;
    if (!ParseJson(text, doc, perr)) {
        error = file + ":" + perr;
        return nullptr;
    }
    const Value* typeName = doc.IsObject() ? doc.Get("type") : nullptr;
    const TypeInfo* info = typeName && typeName->IsString() ? Registry::Find(typeName->AsString()) : nullptr;
    // A file that is not an object, a missing or non-text type and an unregistered name all leave
    // info null, so one message covers them.
    if (!info || info->kind != TypeKind::Asset) {
        error = file + ": needs a \"type\" naming an asset type";
        return nullptr;
    }
    std::unique_ptr<Describable> made = Registry::Create(*info);
    static_cast<Asset*>(made.get())->SetAssetName(std::string(name));
    // An asset has no objects around it: with this empty list each object path resolves to null,
    // while template and asset names still work.
    std::vector<std::unique_ptr<Object>> none;
    UnitContext ctx(none);
    if (!ApplyFields(*made, *info, doc, ctx, file + ": ", error)) return nullptr;
    Describable* raw = made.get();
    // Stored before the type check, since the asset itself loaded properly and only this request
    // expected another type.
    cache.emplace(std::string(name), std::move(made));
    return check(raw);
}

// The error_code form gives an empty list when the folder cannot be opened, instead of an
// exception. Names are sorted because directory order is unspecified.
std::vector<std::string> SceneLoader::SceneNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(AssetDir() + "/scenes", ec)) {
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Destroys everything Template and AssetByName have handed out. Neither those pointers nor
// ObjectData copied from a template may be used afterwards.
void SceneLoader::ClearCaches() {
    Templates().clear();
    Assets().clear();
}

}  // namespace engine
