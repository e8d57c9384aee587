/*
 * Runs a camera's full-screen effects and material passes in a fixed order, pairing each effect's
 * settings with a renderer at the same index in renderers_. Renderers are made lazily: both
 * RenderImage and ReadsPicture call EnsureRenderers before they use that list. RenderEffects then
 * walks it once before the material passes and once after, picking effects by their registered
 * event.
 */
#include "engine/render/PostProcessStack.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PostProcessStack, "PostProcessStack");

namespace {
// Reports each empty slot by its zero-based index, so a null second pass reads "item 1"; the
// drawing code still skips nulls itself.
void CheckPasses(const PostProcessStack& s, ValidationReport& r) {
    for (size_t i = 0; i < s.passes.size(); ++i) {
        if (!s.passes[i]) r.Fail("passes", "item " + std::to_string(i) + ": a pass needs a material");
    }
    for (size_t i = 0; i < s.effects.size(); ++i) {
        if (!s.effects[i]) r.Fail("effects", "item " + std::to_string(i) + ": an effect needs settings");
    }
}
}  // namespace

void PostProcessStack::Describe(TypeBuilder<PostProcessStack>& b) {
    b.Field("passes", &PostProcessStack::passes).Field("effects", &PostProcessStack::effects).Validate(&CheckPasses);
}

PostProcessEffectRendererBase* PostProcessStack::EffectRenderer(size_t i) const {
    return i < renderers_.size() ? renderers_[i].get() : nullptr;
}

bool PostProcessStack::DrawsThisFrame() const {
    if (!passes.empty()) return true;
    for (const auto& e : effects) {
        if (e && e->enabled) return true;
    }
    return false;
}

void PostProcessStack::EnsureRenderers() {
    // Settings set again from data (a template's "set") get fresh renderers.
    if (renderers_.size() != effects.size()) {
        // Clearing before resizing leaves every slot null, so no renderer stays paired with
        // settings that moved to another index.
        renderers_.clear();
        renderers_.resize(effects.size());
    }
    for (size_t i = 0; i < effects.size(); ++i) {
        PostProcessEffectSettings* settings = effects[i].get();
        // An effect disabled now keeps its null slot and gets a renderer on a later call, once
        // enabled.
        if (!settings || !settings->enabled || renderers_[i]) continue;
        const PostProcessEffectInfo* info = PostProcessEffects::Find(std::type_index(typeid(*settings)));
        if (!info) continue;
        renderers_[i] = info->createRenderer();
        renderers_[i]->SetSettings(*settings);
    }
}

bool PostProcessStack::ReadsPicture() {
    if (!passes.empty()) return true;
    // The answer comes from the renderers, which may not exist yet when this is asked ahead of
    // RenderImage.
    EnsureRenderers();
    for (size_t i = 0; i < effects.size(); ++i) {
        if (effects[i] && effects[i]->enabled && renderers_[i] && renderers_[i]->ReadsPicture()) return true;
    }
    return false;
}

void PostProcessStack::RenderEffects(PostProcessCommandList& list, PostProcessEvent event) {
    for (size_t i = 0; i < effects.size(); ++i) {
        PostProcessEffectSettings* settings = effects[i].get();
        if (!settings || !settings->enabled || !renderers_[i]) continue;
        const PostProcessEffectInfo* info = PostProcessEffects::Find(std::type_index(typeid(*settings)));
        if (!info || info->event != event) continue;
        PostProcessRenderContext context{list};
        renderers_[i]->Render(context);
    }
}

void PostProcessStack::RenderImage(ImageEffectContext& ctx) {
    EnsureRenderers();
    PostProcessCommandList list(ctx);
    RenderEffects(list, PostProcessEvent::BeforeStack);
    for (const Material* m : passes) {
        if (m) ctx.Blit(*m);
    }
    RenderEffects(list, PostProcessEvent::AfterStack);
}

}  // namespace engine
