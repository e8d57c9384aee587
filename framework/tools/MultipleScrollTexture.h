#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec2.h"
#include "engine/render/Renderer.h"

namespace Kestro::Tools2D {

/// Sets the scroll speed of several renderers' materials each frame: their float parameter
/// "_Speed" becomes speedVector.y (the x component is not used); the shader scrolls the texture.
class MultipleScrollTexture : public engine::Component {
public:
    /// Only y is used: the speed written to "_Speed".
    engine::Vec2 speedVector{};
    /// The renderers whose own materials get the speed, in order.
    std::vector<engine::Ref<engine::Renderer>> renderers;

    static void Describe(engine::TypeBuilder<MultipleScrollTexture>& b);

protected:
    void OnUpdate() override;
};

}  // namespace Kestro::Tools2D
