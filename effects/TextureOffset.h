#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/render/Renderer.h"

/// Scrolls the main texture of its object's renderer vertically with game time: the offset
/// is game time x `speed` (absolute, so a change of speed jumps the texture), its horizontal
/// part kept. The renderer's own material is changed. Registered as "TextureOffset".
class TextureOffset : public engine::Component {
public:
    /// Texture units a second.
    float speed = 1.0f;

    static void Describe(engine::TypeBuilder<TextureOffset>& b);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::Renderer> mainrenderer;
};
