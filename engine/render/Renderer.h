#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"

namespace engine {

/// The base of what draws in the world (sprites, lines, particles): its place in the
/// drawing order and its material. Drawing order: sorting layer, then sorting order
/// (lower first), then distance (farther first), then creation.
class Renderer : public Component {
public:
    Renderer() = default;
    ~Renderer() override;

    int sortingLayer = 0;
    int sortingOrder = 0;
    /// The shared material from scene data; nullptr draws with the standard sprite shader.
    Material* material = nullptr;

    /// This renderer's own material, copied from the shared one (or the standard one) on
    /// first use: changes to it touch only this renderer.
    Material& GetMaterial();
    Material* SharedMaterial() const { return material; }
    /// Replaces the shared material and drops this renderer's own copy.
    void SetSharedMaterial(Material* m);
    /// What drawing uses: the own copy, else the shared one, else nullptr (the standard one).
    const Material* DrawMaterial() const { return instance_ ? instance_.get() : material; }

    /// The world box of what it draws.
    virtual Bounds GetBounds() const = 0;
    /// Render step 1: works out this frame's geometry; false when nothing would show.
    virtual bool Prepare(DrawContext& ctx) = 0;
    /// The texture it draws with this frame, so that equal ones are drawn together.
    virtual unsigned BatchTexture() const { return 0; }
    /// The sprite whose picture it draws (empty: none), known before it is prepared.
    virtual std::string_view PictureName() const { return {}; }
    /// Render step 2, in drawing order: adds its quads to the device.
    virtual void Draw(DrawContext& ctx) = 0;

    /// Every renderer that is active and enabled, in no particular order.
    static const std::vector<Renderer*>& Active() { return active_; }

    static void Describe(TypeBuilder<Renderer>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();
    std::unique_ptr<Material> instance_;
    size_t activeIndex_ = 0;
    bool listed_ = false;
    static std::vector<Renderer*> active_;
};

}  // namespace engine
