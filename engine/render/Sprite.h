#pragma once
#include <string>

#include "engine/animation/IColorTarget.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteName.h"
#include "engine/render/gl/Texture.h"
#include "engine/render/gl/Vertex.h"

namespace engine {

/// Draws one sprite in the world, its size taken from the picture (200 pixels per world
/// unit) times the object's world scale, tinted by a colour and optionally mirrored.
/// Registered as "Sprite"; animation clips' colour and alpha curves write its colour.
class Sprite : public Renderer, public IColorTarget {
public:
    /// The sprite; empty draws nothing. Code may assign it at any time.
    SpriteName sprite;
    Color color{};
    bool flipX = false;
    bool flipY = false;
    /// The point of the picture on the object's position: fractions from the bottom-left.
    Vec2 pivot{0.5f, 0.5f};

    Color AnimatedColor() const override { return color; }
    void SetAnimatedColor(Color c) override { color = c; }

    /// Changes the sprite; a sprite that does not exist is refused (false, logged).
    bool SetSprite(const SpriteName& name);
    /// The sprite's size in world units before the object's scale (0 without a sprite).
    Vec2 SpriteSize() const;
    /// The world box of the drawn picture.
    Bounds GetBounds() const override;

    bool Prepare(DrawContext& ctx) override;
    unsigned BatchTexture() const override { return textureId_; }
    std::string_view PictureName() const override { return sprite.name; }
    /// This frame's corners as drawn (after Prepare returned true).
    const Vertex* Quad() const { return quad_; }
    /// This frame's texture (after Prepare returned true).
    const Texture* DrawnTexture() const { return texture_; }
    void Draw(DrawContext& ctx) override;

    static void Describe(TypeBuilder<Sprite>& b);

private:
    void Refresh() const;
    void Corners(Vec3 out[4]) const;

    // The sprite's size, read again when `sprite` changes.
    mutable std::string sizeFor_;
    mutable Vec2 size_{};
    mutable bool missing_ = false;
    mutable bool missingLogged_ = false;
    // This frame's geometry and texture.
    Vertex quad_[4]{};
    const Texture* texture_ = nullptr;
    std::string textureFor_;
    unsigned textureGeneration_ = 0;
    unsigned textureId_ = 0;
};

}  // namespace engine
