#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Curve.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteName.h"
#include "engine/render/gl/Texture.h"
#include "engine/render/gl/Vertex.h"

namespace engine {

/// Draws a strip through a list of points (hoses, ropes, road outlines): its width is
/// widthMultiplier times widthCurve at each point's fraction of the length, corners are
/// mitred. Disable the component to hide it. Registered as "Line".
class Line : public Renderer {
public:
    /// The points, in world units (or the object's local space without useWorldSpace).
    std::vector<Vec3> points;
    float widthMultiplier = 1.0f;
    Curve widthCurve;
    Color color{};
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;
    /// A texture stretched along the line; empty draws a plain colour.
    SpriteName texture;

    int PositionCount() const { return static_cast<int>(points.size()); }
    /// Resizes the point list (new points at the origin).
    void SetPositionCount(int count);
    /// Sets one point; an index outside the list is ignored.
    void SetPosition(int index, Vec3 p);
    /// One point; the origin for an index outside the list.
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& p) { points = p; }

    Bounds GetBounds() const override;
    bool Prepare(DrawContext& ctx) override;
    unsigned BatchTexture() const override { return textureId_; }
    std::string_view PictureName() const override { return texture.name; }
    void Draw(DrawContext& ctx) override;

    static void Describe(TypeBuilder<Line>& b);

private:
    Vec3 WorldPoint(size_t i) const;
    float MaxHalfWidth() const;

    std::vector<Vertex> quads_;  // four corners per segment, rebuilt each frame
    const Texture* texture_ = nullptr;
    std::string textureFor_;
    unsigned textureGeneration_ = 0;
    unsigned textureId_ = 0;
};

}  // namespace engine
