#include "engine/render/PostProcessStack.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PostProcessStack, "PostProcessStack");

namespace {
void CheckPasses(const PostProcessStack& s, ValidationReport& r) {
    for (size_t i = 0; i < s.passes.size(); ++i) {
        if (!s.passes[i]) r.Fail("passes", "item " + std::to_string(i) + ": a pass needs a material");
    }
}
}  // namespace

void PostProcessStack::Describe(TypeBuilder<PostProcessStack>& b) {
    b.Field("passes", &PostProcessStack::passes).Validate(&CheckPasses);
}

void PostProcessStack::RenderImage(ImageEffectContext& ctx) {
    for (const Material* m : passes) {
        if (m) ctx.Blit(*m);
    }
}

}  // namespace engine
