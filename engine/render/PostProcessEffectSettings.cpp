/*
 * Keeps a process-wide list of post-processing effects and builds effect settings objects from
 * scene data. Registration appends to the list; lookups scan it by settings type or menu name.
 * Reading an entry goes from its "type" string through the type registry to that list, then fills,
 * validates and hands over a new object.
 */
#include "engine/render/PostProcessEffectSettings.h"

#include <vector>

#include "engine/render/ShaderName.h"

namespace engine {

namespace {
// A function-local static is built on first use, so registrars that run during static
// initialization in other source files can add to it in whatever order they run.
std::vector<PostProcessEffectInfo>& Effects() {
    static std::vector<PostProcessEffectInfo> effects;
    return effects;
}
}  // namespace

// Growing the vector can move its elements, so a pointer from Find or FindMenuName must not be
// kept across a later Add.
void PostProcessEffects::Add(PostProcessEffectInfo info) { Effects().push_back(std::move(info)); }

const PostProcessEffectInfo* PostProcessEffects::Find(std::type_index settings) {
    for (const auto& e : Effects()) {
        if (e.settings == settings) return &e;
    }
    return nullptr;
}

const PostProcessEffectInfo* PostProcessEffects::FindMenuName(std::string_view menuName) {
    for (const auto& e : Effects()) {
        if (e.menuName == menuName) return &e;
    }
    return nullptr;
}

bool FieldCodec<std::unique_ptr<PostProcessEffectSettings>>::Read(const Value& v,
                                                                  std::unique_ptr<PostProcessEffectSettings>& out,
                                                                  LoadContext& ctx, std::string& err) {
    // Cleared first, so every failure below leaves the caller with null instead of the previous
    // settings.
    out.reset();
    const Value* typeName = v.IsObject() ? v.Get("type") : nullptr;
    if (!typeName || !typeName->IsString()) return (err = "expected an object with a \"type\" naming effect settings", false);
    const TypeInfo* info = Registry::Find(typeName->AsString());
    const PostProcessEffectInfo* effect = info ? PostProcessEffects::Find(info->type) : nullptr;
    if (!effect) return (err = "\"" + typeName->AsString() + "\" is not a registered post-processing effect", false);
    std::unique_ptr<Describable> made = Registry::Create(*info);
    // A borrowed pointer: `made` keeps ownership, so each early return below frees the half-read
    // object.
    auto* settings = dynamic_cast<PostProcessEffectSettings*>(made.get());
    if (!settings) return (err = info->name + " is not effect settings", false);
    const std::string where = info->name + ".";
    for (const auto& [key, value] : v.Members()) {
        if (key == "type") continue;
        if (key == "enabled") {
            if (!value.IsBool()) return (err = where + "enabled: expected a bool", false);
            settings->enabled = value.AsBool();
            continue;
        }
        const Field* f = info->FindField(key);
        if (!f) return (err = info->name + ": unknown field \"" + key + "\"", false);
        std::string why;
        if (!f->read(*settings, value, ctx, why)) return (err = where + key + ": " + why, false);
    }
    ValidationReport report;
    // Validators run after all members are read, since they judge the object as a whole; just the
    // first problem is reported.
    for (const auto& check : info->validators) check(*settings, report);
    if (!report.Problems().empty()) {
        const auto& p = report.Problems().front();
        return (err = info->name + (p.field.empty() ? "" : "." + p.field) + ": " + p.message, false);
    }
    // The renderer finds its shader by name at every frame: a missing one refuses the scene now.
    const std::string problem = ShaderName::Problem(effect->shader);
    if (!problem.empty()) return (err = info->name + " (" + effect->menuName + "): " + problem, false);
    // Ownership moves to `out` under the settings type; without the release both pointers would
    // delete the object.
    made.release();
    out.reset(settings);
    return true;
}

}  // namespace engine
