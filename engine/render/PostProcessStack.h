#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessEffectRenderer.h"
#include "engine/render/PostProcessEffectSettings.h"

namespace engine {

/// Full-screen passes on the camera's picture, drawn through offscreen images before the
/// interface: the effects registered to run before the stack, the material passes in list
/// order, then the effects that run after the stack (the screen effects), each in list
/// order. Put it on the camera's object. Registered as "PostProcessStack".
class PostProcessStack : public Component, public IImageEffect {
public:
    /// The passes' materials (assets); each draws the image so far through its shader.
    std::vector<Material*> passes;
    /// The effects' settings (the stack's profile); an effect with "enabled": false does not run.
    std::vector<std::unique_ptr<PostProcessEffectSettings>> effects;

    void RenderImage(ImageEffectContext& ctx) override;
    /// False with no pass and every effect switched off.
    bool DrawsThisFrame() const override;
    /// False with no pass and only effects that draw overlays.
    bool ReadsPicture() override;
    /// The renderer of effects[i], made at its first frame; nullptr before (tests).
    PostProcessEffectRendererBase* EffectRenderer(size_t i) const;

    static void Describe(TypeBuilder<PostProcessStack>& b);

private:
    void RenderEffects(PostProcessCommandList& list, PostProcessEvent event);
    /// Makes the renderers of the enabled effects that have none yet.
    void EnsureRenderers();
    std::vector<std::unique_ptr<PostProcessEffectRendererBase>> renderers_;
};

}  // namespace engine
