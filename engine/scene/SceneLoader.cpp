/*
 * Turns JSON files into dormant object trees, and caches the templates and data assets they refer
 * to. Text is parsed into a Value, ParseObject checks its shape and fills ObjectData, and
 * BuildDormant makes the objects and reads their fields, during which references can lead back
 * into Template and AssetByName. ObjectData points into the parsed documents instead of copying
 * them, so a document must outlive whatever was parsed from it. The folders, caches and unit
 * checks are statics shared by the whole program. Failures come back as false or null with an
 * error text that starts with the file.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneSource.h"
#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/data/RenamedNames.h"

namespace engine {

SceneData::SceneData() = default;
SceneData::~SceneData() = default;

namespace {

namespace fs = std::filesystem;

bool IsFolder(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir, ec);
}

/// The folder of the running program, "" when the system cannot tell.
std::string ProgramFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "";
    return exe.parent_path().string();
}

/// Whether `path` lies under `folder` (both resolved, so a link on the way does not matter).
bool Under(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) return false;
    std::error_code ec;
    // weakly_canonical also accepts paths whose last parts do not exist. Comparing whole
    // components keeps /a/build2 from counting as under /a/build, which a plain text prefix test
    // would accept; a path equal to the folder counts as under it.
    const fs::path p = fs::weakly_canonical(path, ec);
    const fs::path f = fs::weakly_canonical(folder, ec);
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) continue;  // a trailing separator
        if (pi == p.end() || *pi != *fi) return false;
    }
    return true;
}

/// Where the asset folders are when no environment variable names them: <the program's
/// folder>/../share/tarvelo when it holds scenes/ (an installed game, wherever its prefix went);
/// else, for a program inside the build tree (the game, the test bed, the tests, the benchmarks),
/// the source assets and the build's generated ones, as compiled in; else that share/tarvelo
/// all the same, which the runner then reports missing.
struct FoundFolders {
    std::string assets;
    std::string generated;
};

const FoundFolders& Found() {
    static const FoundFolders found = [] {
        const std::string program = ProgramFolder();
        if (program.empty()) return FoundFolders{TARVELO_ASSET_DIR, TARVELO_GENERATED_DIR};
        // For a program in /opt/g/bin this gives /opt/g/share/tarvelo. When that folder is chosen
        // it serves as both the asset folder and the generated one.
        const std::string shared = (fs::path(program).parent_path() / "share" / "tarvelo").lexically_normal().string();
        if (IsFolder(shared + "/scenes")) return FoundFolders{shared, shared};
        if (Under(program, TARVELO_BUILD_DIR)) return FoundFolders{TARVELO_ASSET_DIR, TARVELO_GENERATED_DIR};
        return FoundFolders{shared, shared};
    }();
    return found;
}

// The environment is read on the first call only, and an empty variable counts as unset.
// SetAssetDir writes through the returned reference, which replaces whatever was found.
std::string& AssetDirRef() {
    static std::string dir = [] {
        const char* env = std::getenv("TARVELO_ASSETS");
        return env && *env ? std::string(env) : Found().assets;
    }();
    return dir;
}

std::string& GeneratedDirRef() {
    // This looks at the variables itself rather than at AssetDirRef, so a folder given through
    // SetAssetDir does not move the generated one; SetGeneratedDir does that.
    static std::string dir = [] {
        const char* env = std::getenv("TARVELO_GENERATED");
        if (env && *env) return std::string(env);
        // An asset folder named by TARVELO_ASSETS that holds the generated art and sounds too
        // (an installed share/tarvelo moved elsewhere) is the generated folder as well.
        const char* assets = std::getenv("TARVELO_ASSETS");
        if (assets && *assets && IsFolder(std::string(assets) + "/sounds")) return std::string(assets);
        return Found().generated;
    }();
    return dir;
}

struct AddedRoot {
    std::string assets;
    std::string generated;
};

std::vector<AddedRoot>& AddedRoots() {
    static std::vector<AddedRoot> roots;
    return roots;
}

/// The path of `file` under the first folder holding it, else under the first folder.
std::string FirstHolding(const std::string& first, std::string_view file, std::string AddedRoot::*member) {
    const std::string path = first + "/" + std::string(file);
    std::error_code ec;
    // With no added roots the path is returned without touching the disk, and a missing file shows
    // up when it is opened. Otherwise the main folder wins, then the roots in the order they were
    // added, so an added root can supply new files but cannot replace one the main folder has.
    if (AddedRoots().empty() || std::filesystem::exists(path, ec)) return path;
    for (const AddedRoot& r : AddedRoots()) {
        std::string p = r.*member + "/" + std::string(file);
        if (std::filesystem::exists(p, ec)) return p;
    }
    return path;
}

// Owns the templates by name. Entries stay where they are as the map grows, so the raw pointers
// given out by Template hold until ClearCaches.
std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>>& Templates() {
    static std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> t;
    return t;
}

std::map<std::string, std::unique_ptr<Describable>, std::less<>>& Assets() {
    static std::map<std::string, std::unique_ptr<Describable>, std::less<>> a;
    return a;
}

// Names of the templates now being parsed or probed by Template. Meeting one of them again means
// the load has come back to where it started.
std::set<std::string, std::less<>>& TemplatesLoading() {
    static std::set<std::string, std::less<>> s;
    return s;
}

// Writes out only after every entry has passed, so a bad list leaves the old value in place. A
// list of two such as [3, 4] gives 3, 4, 0.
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

// The object at a path under a template copy's root ("" or "." is the root itself).
ObjectData* FindInData(ObjectData& root, std::string_view path) {
    if (path.empty() || path == ".") return &root;
    ObjectData* at = &root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        ObjectData* next = nullptr;
        // The first child with the name is taken and the search does not go back: if two children
        // are called A and only the second holds B, the path A/B is not found.
        for (ObjectData& child : at->children) {
            if (child.name == part) {
                next = &child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

// A placed template's "set": {"Child/Path": {"Component": {"field": value, ...}, ...}, ...} replaces
// field values of components on the copy's descendants. Paths, components and field names are checked
// here; the values are checked with everything else when the objects are built.
bool ApplySet(const Value& set, const std::string& file, const std::string& path, const std::string& templateName,
              ObjectData& out, std::string& error) {
    const std::string at = file + ": " + path + ": set: ";
    if (!set.IsObject()) return (error = at + "expected {\"path\": {\"Component\": {\"field\": value}}}", false);
    for (const auto& [objectPath, components] : set.Members()) {
        ObjectData* target = FindInData(out, objectPath);
        if (!target) {
            return (error = at + "no object \"" + objectPath + "\" in template \"" + templateName + "\"", false);
        }
        const std::string targetPath = target == &out ? path : path + "/" + objectPath;
        const std::string where = file + ": " + targetPath + ": set: ";
        if (!components.IsObject()) return (error = where + "expected {\"Component\": {\"field\": value}}", false);
        for (const auto& [typeName, fields] : components.Members()) {
            ComponentData* cd = nullptr;
            int found = 0;
            for (ComponentData& c : target->components) {
                if (c.type && c.type->name == typeName) {
                    cd = cd ? cd : &c;
                    ++found;
                }
            }
            if (found == 0) {
                return (error = where + "no component \"" + typeName + "\" on this object" + RenamedNames::Hint(typeName),
                        false);
            }
            if (found > 1) return (error = where + "more than one " + typeName + " on this object; set cannot tell which", false);
            if (!fields.IsObject()) return (error = where + typeName + ": expected {\"field\": value}", false);
            // A copy is changed, not the original: cd->fields may point into the template's cached
            // document, which other placements of that template read as well. If the template
            // holds speed 2 and range 8 and the set gives speed 5, the copy ends with speed 5 and
            // range 8.
            Value merged = *cd->fields;
            for (const auto& [key, value] : fields.Members()) {
                if (key == "type") return (error = where + typeName + ": the type of a component cannot be set", false);
                if (key == "enabled") {
                    if (!value.IsBool()) return (error = where + typeName + ".enabled: expected a bool", false);
                    cd->enabled = value.AsBool();
                } else if (!cd->type->FindField(key)) {
                    return (error = where + typeName + ": unknown field \"" + key + "\"" + RenamedNames::Hint(key), false);
                }
                merged.Replace(key, value);
            }
            // The new pointer is taken from the shared value, so it stays valid when the
            // ObjectData is copied or moved. This assignment may free the value an earlier set
            // made, which is why merged was copied from it first.
            cd->setFields = std::make_shared<const Value>(std::move(merged));
            cd->fields = cd->setFields.get();
        }
    }
    return true;
}

// Checks the shape of one object entry and its children.
bool ParseObject(const Value& v, const std::string& file, const std::string& parentPath, ObjectData& out,
                 std::string& error) {
    const std::string where = file + ": " + (parentPath.empty() ? "" : parentPath + "/");
    if (!v.IsObject()) return (error = where + "?: an object entry must be an object", false);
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
        // The tree is copied but the documents behind it are not: a component's fields pointer
        // still leads into the cached template's document, or to a value shared with it after a
        // set. The caches must therefore not be cleared while this data may still be built from.
        out = t->root;
    }
    const Value* name = v.Get("name");
    if (name && !name->IsString()) return (error = where + "?: name: expected a text", false);
    if (!name && !tmplName) return (error = where + "?: an object needs a name", false);
    if (name) out.name = name->AsString();
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + out.name;
    const std::string at = file + ": " + path + ": ";
    const Value* set = nullptr;
    // Keys are handled one by one as the entry lists them. Over a template, tag, on and the
    // transforms replace the template's values, while components and children are added after the
    // ones it brought.
    for (const auto& [key, value] : v.Members()) {
        std::string err;
        if (key == "name" || key == "template") continue;
        if (key == "set") {
            if (!tmplName) return (error = at + "set: only an object placed from a template sets fields of its parts", false);
            // Held back until the loop ends, so set sees the finished object wherever it stands in
            // the entry, including components and children the entry adds itself.
            set = &value;
            continue;
        }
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
                const Value* type = c.IsObject() ? c.Get("type") : nullptr;
                if (!type || !type->IsString()) return (error = at + "components: each needs a \"type\"", false);
                // The kind test here is what lets BuildDormant cast the created object to
                // Component without checking.
                const TypeInfo* info = Registry::Find(type->AsString());
                if (!info || info->kind != TypeKind::Component) {
                    return (error = at + "unknown component \"" + type->AsString() + "\"" +
                                    RenamedNames::Hint(type->AsString()),
                            false);
                }
                ComponentData cd;
                cd.type = info;
                cd.fields = &c;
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
                if (!ParseObject(c, file, path, child, error)) return false;
                out.children.push_back(std::move(child));
            }
        } else {
            return (error = at + "unknown key \"" + key + "\"" + RenamedNames::Hint(key), false);
        }
    }
    if (set && !ApplySet(*set, file, path, tmplName->AsString(), out, error)) return false;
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
    // Works from an explicit stack, with the root at depth 1, so a tree exactly kMaxObjectDepth
    // deep passes and one level more is refused. BuildDormant recurses once per level, and running
    // this check before it bounds that recursion.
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

// Answers the references met while fields are read. It keeps a reference to the caller's list of
// roots, so objects resolve only within the unit being built, and the list must outlive it.
class UnitContext : public LoadContext {
public:
    explicit UnitContext(std::vector<std::unique_ptr<Object>>& roots) : roots_(roots) {}
    Object* ResolveObject(std::string_view path) override {
        if (path == "." && !roots_.empty()) return roots_.front().get();
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (auto& r : roots_) {
            // For Panel/Button the root Panel is asked for Button. When it has none the loop goes
            // on, since another root may carry the same name.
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
        // A required field fails both when the JSON leaves it out and when it was read but ended
        // up unset; a default set by the constructor does not count as given.
        if (!seen.count(f.name) || f.isUnset(target)) {
            return (error = where + info.name + "." + f.name + ": a required reference is not set", false);
        }
    }
    ValidationReport report;
    for (const auto& check : info.validators) check(target, report);
    if (!report.Problems().empty()) {
        const auto& p = report.Problems().front();
        error = where + info.name + (p.field.empty() ? "" : "." + p.field) + ": " + p.message;
        return false;
    }
    return true;
}

}  // namespace

const std::string& SceneLoader::AssetDir() { return AssetDirRef(); }
// The caches are keyed by name alone, so entries read from the old folder would otherwise be
// returned for the new one. Pointers handed out earlier by Template and AssetByName end here.
void SceneLoader::SetAssetDir(std::string dir) {
    AssetDirRef() = std::move(dir);
    ClearCaches();
}
const std::string& SceneLoader::GeneratedDir() { return GeneratedDirRef(); }
void SceneLoader::SetGeneratedDir(std::string dir) { GeneratedDirRef() = std::move(dir); }

void SceneLoader::AddAssetRoot(std::string assetDir, std::string generatedDir) {
    for (const AddedRoot& r : AddedRoots()) {
        if (r.assets == assetDir) return;
    }
    AddedRoots().push_back({std::move(assetDir), std::move(generatedDir)});
    ClearCaches();
}

std::vector<std::string> SceneLoader::AssetRoots() {
    std::vector<std::string> roots{AssetDir()};
    for (const AddedRoot& r : AddedRoots()) roots.push_back(r.assets);
    return roots;
}

// Only the main folders are tested, not the added roots, and an empty result means nothing is
// missing.
std::string SceneLoader::AssetFolderProblem() {
    const std::string& assets = AssetDir();
    if (!IsFolder(assets + "/scenes")) {
        return "no asset folder: " + assets + " holds no scenes/ (set TARVELO_ASSETS to the folder that does)";
    }
    const std::string& generated = GeneratedDir();
    if (!IsFolder(generated + "/art") || !IsFolder(generated + "/sounds")) {
        return "no generated assets: " + generated +
               " holds no art/ and sounds/ (set TARVELO_GENERATED to the folder that does)";
    }
    return "";
}

std::string SceneLoader::AssetPath(std::string_view file) { return FirstHolding(AssetDir(), file, &AddedRoot::assets); }

std::string SceneLoader::GeneratedPath(std::string_view file) {
    return FirstHolding(GeneratedDir(), file, &AddedRoot::generated);
}

bool SceneLoader::ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::unique_ptr<SceneData> SceneLoader::ParseScene(std::string_view name, std::string_view file, std::string_view text,
                                                   std::string& error) {
    // Made first so that the document is parsed into its final place: the roots' field pointers
    // lead into it, and both then leave in one owner.
    auto data = std::make_unique<SceneData>();
    data->name = std::string(name);
    data->file = std::string(file);
    std::string perr;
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
// A function-local static is made on first use, so AddUnitCheck may be called from static
// initialisers in other files, whatever order those run in.
std::vector<SceneLoader::UnitCheck>& UnitChecks() {
    static std::vector<SceneLoader::UnitCheck> checks;
    return checks;
}
}  // namespace

void SceneLoader::AddUnitCheck(UnitCheck check) {
    if (check) UnitChecks().push_back(check);
}

bool SceneLoader::BuildDormant(World& world, const std::string& file, const std::vector<const ObjectData*>& roots,
                               std::vector<std::unique_ptr<Object>>& out, std::string& error) {
    struct Pending {
        Describable* target;
        const ComponentData* data;
        Object* object;
    };
    // Fields are read only after every object exists. A component on the first object can then
    // refer to one on the last, which a single pass could not resolve.
    std::vector<Pending> pending;
    std::function<std::unique_ptr<Object>(const ObjectData&)> build = [&](const ObjectData& d) {
        std::unique_ptr<Object> o = world.CreateDormantObject(d.name);
        o->SetTag(d.tag);
        o->Switch(d.active);  // outside every scene: no step runs
        o->SetLocalPosition(d.position);
        o->SetLocalRotation(Quat::FromEuler(d.rotation));
        o->SetLocalScale(d.scale);
        for (const ComponentData& cd : d.components) {
            std::unique_ptr<Describable> made = Registry::Create(*cd.type);
            std::unique_ptr<Component> c(static_cast<Component*>(made.release()));
            Component* raw = world.AttachDormant(*o, std::move(c), cd.enabled);
            // These pointers are borrowed: out ends up owning the objects and the caller's
            // ObjectData holds cd, so the data behind roots must stay in place until this returns.
            pending.push_back({raw, &cd, o.get()});
        }
        for (const ObjectData& child : d.children) world.AddDormantChild(*o, build(child));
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
    // These run last, when every component in the unit has its fields. The validators in
    // ApplyFields run component by component, so one of them may look at another component whose
    // fields are not read yet; a rule that spans several objects belongs here. An empty text from
    // a check means it found nothing wrong.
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
    return ReadScene(World::Current(), name, error);
}

std::unique_ptr<SceneData> SceneLoader::ReadScene(World& world, std::string_view name, std::string& error) {
    const std::string file = "scenes/" + std::string(name) + ".json";
    std::string text;
    if (!ReadFile(AssetPath(file), text)) {
        error = file + ": cannot read the file";
        return nullptr;
    }
    std::unique_ptr<SceneData> data = ParseScene(name, file, text, error);
    if (!data) return nullptr;
    std::vector<const ObjectData*> roots;
    for (const ObjectData& r : data->roots) roots.push_back(&r);
    if (!BuildDormant(world, data->file, roots, data->built, error)) return nullptr;
    return data;
}

const ObjectTemplate* SceneLoader::Template(std::string_view name, std::string& error) {
    auto& cache = Templates();
    // The cache is asked before the loading set, and holds only templates that passed. A failed
    // one is not remembered, so asking again reads its file again.
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    const std::string file = "templates/" + std::string(name) + ".json";
    // Suppose template A has a child placed from A. Parsing it calls Template for A again, which
    // is not cached yet but is in the loading set, so the inner call fails and the outer one adds
    // its own path to the message.
    if (TemplatesLoading().count(name)) {
        error = file + ": the template contains itself";
        return nullptr;
    }
    std::string text;
    if (!ReadFile(AssetPath(file), text)) {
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
        ok = BuildDormant(*w, file, {&t->root}, probe, error);
    }
    // Reached on success and failure alike, as no return lies between the insert and here; a name
    // left behind would make later requests fail as a self-reference.
    TemplatesLoading().erase(t->name);
    if (!ok) return nullptr;
    const ObjectTemplate* raw = t.get();
    cache.emplace(t->name, std::move(t));
    return raw;
}

Describable* SceneLoader::AssetByName(std::string_view name, std::type_index type, std::string& error) {
    auto& cache = Assets();
    const std::string file = "data/" + std::string(name) + ".json";
    // Compares the exact dynamic type, so a field asking for a base type does not accept an asset
    // of a derived one.
    auto check = [&](Describable* d) -> Describable* {
        if (std::type_index(typeid(*d)) != type) {
            error = file + ": is a " + (d->Type() ? d->Type()->name : "?") + ", expected a " + RegisteredName(type);
            return nullptr;
        }
        return d;
    };
    if (auto it = cache.find(name); it != cache.end()) return check(it->second.get());
    std::string text;
    if (!ReadFile(AssetPath(file), text)) {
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
    if (!info || info->kind != TypeKind::Asset) {
        error = file + ": needs a \"type\" naming an asset type";
        return nullptr;
    }
    std::unique_ptr<Describable> made = Registry::Create(*info);
    static_cast<Asset*>(made.get())->SetAssetName(std::string(name));
    // An asset stands outside any object tree, so the context gets no roots and every object path
    // given in its fields resolves to null.
    std::vector<std::unique_ptr<Object>> none;
    UnitContext ctx(none);
    if (!ApplyFields(*made, *info, doc, ctx, file + ": ", error)) return nullptr;
    Describable* raw = made.get();
    // Cached before the type check: a request with the wrong type fails, but the asset has passed
    // its own checks and the next request with the right type finds it.
    cache.emplace(std::string(name), std::move(made));
    return check(raw);
}

std::vector<std::string> SceneLoader::SceneNames() {
    std::vector<std::string> names;
    for (const std::string& root : AssetRoots()) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(root + "/scenes", ec)) {
            if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
        }
    }
    // Sorting comes first because unique drops only neighbouring equals. A scene present in two
    // roots is listed once, and AssetPath picks the file from the first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Destroys the templates and assets, so pointers from Template or AssetByName, and ObjectData
// copied from a template, must no longer be in use. TemplatesLoading is left as it is.
void SceneLoader::ClearCaches() {
    Templates().clear();
    Assets().clear();
}

namespace {
// The loader as the world's source of scenes and template copies, installed at start-up.
class LoaderSource final : public SceneSource {
public:
    std::vector<std::string> SceneNames() override { return SceneLoader::SceneNames(); }
    std::unique_ptr<DormantScene> ReadScene(World& world, std::string_view name, std::string& error) override {
        return SceneLoader::ReadScene(world, name, error);
    }
    // Each copy is built from the template's data afresh, reading and checking all fields again,
    // so tmpl and its document must be alive for the call.
    bool BuildCopy(World& world, const ObjectTemplate& tmpl, std::vector<std::unique_ptr<Object>>& out,
                   std::string& error) override {
        return SceneLoader::BuildDormant(world, tmpl.file, {&tmpl.root}, out, error);
    }
};

LoaderSource loaderSource;
// The bool exists only to run SetSceneSource during static initialisation. It must stay below
// loaderSource, since statics in one file are initialised in the order they are defined.
const bool loaderInstalled = (World::SetSceneSource(&loaderSource), true);
}  // namespace

}  // namespace engine
