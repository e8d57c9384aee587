#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

namespace engine {

/// Full-screen passes on the camera's picture, one per material, in list order, drawn
/// through offscreen images before the interface. Put it on the camera's object.
/// Registered as "PostProcessStack".
class PostProcessStack : public Component, public IImageEffect {
public:
    /// The passes' materials (assets); each draws the image so far through its shader.
    std::vector<Material*> passes;

    void RenderImage(ImageEffectContext& ctx) override;
    static void Describe(TypeBuilder<PostProcessStack>& b);
};

}  // namespace engine
