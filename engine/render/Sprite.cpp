/*
 * Turns a sprite name, pivot, flips, colour and the object's transform into one textured quad.
 * Refresh finds the size when the name changes, Corners places the picture's rectangle in the
 * world, and GetBounds and Prepare build on that. Draw hands over the quad and texture Prepare
 * stored, so it may run only after Prepare returned true.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/data/Log.h"
#include "engine/render/gl/RenderDevice.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Sprite, "Sprite");

namespace {
// A sprite whose picture is missing at run time shows as a checker of this size.
constexpr float kMissingSize = 0.5f;
}

void Sprite::Describe(TypeBuilder<Sprite>& b) {
    b.Inherit<Renderer>()
        .Field("sprite", &Sprite::sprite)
        .Field("color", &Sprite::color)
        .Field("flipX", &Sprite::flipX)
        .Field("flipY", &Sprite::flipY)
        .Field("pivot", &Sprite::pivot);
}

bool Sprite::SetSprite(const SpriteName& name) {
    // An empty name skips the check, so it can clear the sprite. A refused name leaves the old one
    // in place.
    if (!name.Empty()) {
        const std::string problem = SpriteCatalog::Problem(name.name);
        if (!problem.empty()) {
            Log::Error("render: " + GetObject().Path() + ": Sprite: " + problem);
            return false;
        }
    }
    sprite = name;
    return true;
}

void Sprite::Refresh() const {
    // `sprite` is public and may be assigned directly, so comparing names here is how a change is
    // noticed.
    if (sizeFor_ == sprite.name) return;
    sizeFor_ = sprite.name;
    missing_ = false;
    missingLogged_ = false;
    size_ = {};
    if (sprite.Empty()) return;
    int w = 0;
    int h = 0;
    if (SpriteCatalog::PixelSize(sprite.name, w, h)) {
        // A picture of 400 x 100 pixels is 2 x 0.5 units.
        size_ = {static_cast<float>(w) / SpriteCatalog::kPixelsPerUnit, static_cast<float>(h) / SpriteCatalog::kPixelsPerUnit};
    } else {
        missing_ = true;
        size_ = {kMissingSize, kMissingSize};
    }
}

Vec2 Sprite::SpriteSize() const {
    Refresh();
    // The checker's size serves drawing and bounds only; a missing sprite reports zero here.
    return missing_ ? Vec2{} : size_;
}

void Sprite::Corners(Vec3 out[4]) const {
    Refresh();
    const Object& o = GetObject();
    // A 2 x 1 sprite with pivot (0.5, 0.5) spans -1 to 1 across and -0.5 to 0.5 up.
    const float left = -pivot.x * size_.x;
    const float bottom = -pivot.y * size_.y;
    const float right = left + size_.x;
    const float top = bottom + size_.y;
    // Three points give the object's whole affine transform in the plane.
    const Vec3 origin = o.TransformPoint({0, 0, 0});
    const Vec3 ax = o.TransformPoint({1, 0, 0}) - origin;
    const Vec3 ay = o.TransformPoint({0, 1, 0}) - origin;
    // The order is bottom-left, bottom-right, top-left, top-right; Prepare pairs its texture
    // coordinates with the same order.
    out[0] = origin + ax * left + ay * bottom;
    out[1] = origin + ax * right + ay * bottom;
    out[2] = origin + ax * left + ay * top;
    out[3] = origin + ax * right + ay * top;
}

Bounds Sprite::GetBounds() const {
    Vec3 c[4];
    Corners(c);
    if (sprite.Empty()) return {GetObject().Position(), {}};
    Bounds b{c[0], {}};
    for (int i = 1; i < 4; ++i) b.Encapsulate(c[i]);
    return b;
}

bool Sprite::Prepare(DrawContext& ctx) {
    if (sprite.Empty() || color.a <= 0.0f) return false;
    Vec3 c[4];
    Corners(c);
    const float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    const float maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    const float maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // This tests the box around the corners, so a rotated sprite may pass with only its box in
    // view. Sprites outside return before their texture is asked for.
    if (maxX < ctx.viewLeft || minX > ctx.viewRight || maxY < ctx.viewBottom || minY > ctx.viewTop) return false;

    // Logged once per name, and only when the sprite comes into view: Refresh clears the flag when
    // the name changes.
    if (missing_ && !missingLogged_) {
        missingLogged_ = true;
        Log::Error("render: " + GetObject().Path() + ": Sprite: " + SpriteCatalog::Problem(sprite.name));
    }
    // The pointer is kept between frames and looked up again when the name or the generation
    // changes, so one from an earlier generation is not drawn.
    if (!texture_ || textureGeneration_ != ctx.generation || textureFor_ != sprite.name) {
        texture_ = &ctx.device->Textures().Sprite(sprite.name);
        textureFor_ = sprite.name;
        textureGeneration_ = ctx.generation;
    }
    textureId_ = texture_->id;

    // Flipping swaps texture coordinates and leaves the corners alone, so the picture mirrors
    // inside its own rectangle and the pivot does not move it.
    const float u0 = flipX ? 1.0f : 0.0f;
    const float u1 = flipX ? 0.0f : 1.0f;
    const float v0 = flipY ? 1.0f : 0.0f;
    const float v1 = flipY ? 0.0f : 1.0f;
    const uint32_t rgba = Vertex::Pack(color);
    quad_[0] = {c[0].x, c[0].y, u0, v0, rgba};
    quad_[1] = {c[1].x, c[1].y, u1, v0, rgba};
    quad_[2] = {c[2].x, c[2].y, u0, v1, rgba};
    quad_[3] = {c[3].x, c[3].y, u1, v1, rgba};
    return true;
}

void Sprite::Draw(DrawContext& ctx) {
    const Material* m = DrawMaterial();
    ctx.device->AddQuad(*texture_, m ? *m : ctx.device->DefaultMaterial(), quad_);
}

}  // namespace engine
