#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec2.h"

namespace engine {

enum class CanvasRenderMode : uint8_t {
    /// Drawn over the world in screen pixels; the canvas object is placed and scaled to cover the screen.
    ScreenSpaceOverlay,
    /// Drawn in the world through the camera; the canvas object's transform places it.
    WorldSpace,
};

/// The root of a tree of interface elements (Placement, Image, Text, Button on its
/// descendants). A screen canvas lays its elements out in reference pixels
/// (540 x 960 by default) and is scaled to the screen: at the end of every frame
/// the interface system puts the canvas object at the screen's centre, in pixels,
/// with the scale ScaleFactor(), so the world position of any element under it is
/// its pivot in screen pixels. Canvases draw in sortOrder (higher on top); a canvas
/// inside another draws in place unless it sets overrideSorting.
class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// Draw order among canvases: higher draws later, on top, and is hit first.
    int sortOrder = 0;
    /// For a canvas inside another: draw as a layer of its own, ordered by sortOrder.
    bool overrideSorting = false;
    /// The layout size in reference pixels.
    Vec2 referenceResolution{540.0f, 960.0f};
    /// 0 scales with the screen's width, 1 with its height, between them a geometric blend.
    float matchWidthOrHeight = 0.5f;
    /// A world canvas's size in its own units (its object's scale maps them to world units).
    Vec2 worldSize{100.0f, 100.0f};

    /// Screen pixels per reference pixel (1 for a world canvas).
    float ScaleFactor() const;
    /// The canvas's size in its own units: the screen in reference pixels, or worldSize.
    Vec2 Size() const;
    /// True when no enabled canvas sits above it in the hierarchy.
    bool IsRoot() const;
    /// Draws as a layer of its own (a root canvas, or overrideSorting).
    bool IsLayer() const { return overrideSorting || IsRoot(); }
    /// A root screen canvas places and scales its object to cover the screen (called each frame).
    void Layout();

    /// The nearest enabled canvas on the object or above it, or nullptr.
    static Canvas* Of(const Object& o);
    /// Every enabled canvas, in the order they were enabled.
    static const std::vector<Canvas*>& All();

    static void Describe(TypeBuilder<Canvas>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CanvasRenderMode, "ScreenSpaceOverlay", "WorldSpace");
