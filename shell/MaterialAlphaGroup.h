#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"

namespace Tarvelo::Common {

/// Shows a material's colour on an interface page: every frame (and when enabled) the page's
/// canvas group takes the colour's alpha, so the page and everything on it fade with the material,
/// and the optional image takes its r, g and b. The credits page uses it: the credits fades write
/// the alpha of the page's material.
class MaterialAlphaGroup : public engine::Component {
public:
    /// The material whose colour is shown.
    engine::Material* material = nullptr;
    /// The canvas group faded; when unset, the one on this object.
    engine::Ref<engine::FadeGroup> group;
    /// An image tinted with the colour's r, g and b (alpha 1), or none.
    engine::Ref<engine::Image> image;

    /// Copies the colour now.
    void Apply();

    static void Describe(engine::TypeBuilder<MaterialAlphaGroup>& b);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    static void Check(const MaterialAlphaGroup& m, engine::ValidationReport& report);
};

}  // namespace Tarvelo::Common
