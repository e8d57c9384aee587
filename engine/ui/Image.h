#pragma once
#include <string>

#include "engine/animation/IFillTarget.h"
#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType : uint8_t {
    /// The sprite stretched over the rectangle (kept in proportion with preserveAspect).
    Simple,
    /// Nine-slice: corners kept, edges and centre stretched (the sprite's borders say where).
    Sliced,
    /// The sprite repeated over the rectangle.
    Tiled,
    /// Only a part of the sprite shown, by fillMethod, fillOrigin and FillAmount().
    Filled,
};

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// An interface picture: a sprite (by name; the renderer finds it under the generated
/// art), tinted by the graphic's colour, optionally filled in part (bars, timers).
/// fillOrigin means, by fillMethod: Horizontal 0 left, 1 right; Vertical 0 bottom,
/// 1 top; Radial90 the corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right;
/// Radial180 and Radial360 the edge 0 bottom, 1 left, 2 top, 3 right. Radial fills turn
/// clockwise from the origin when fillClockwise is set.
class Image : public Graphic, public IFillTarget {
public:
    enum OriginHorizontal : int { Left = 0, Right = 1 };
    enum OriginVertical : int { Bottom = 0, Top = 1 };
    enum Origin90 : int { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum Origin180 : int { Bottom180 = 0, Left180 = 1, Top180 = 2, Right180 = 3 };

    /// The sprite's name under the generated art ("UI/HUD/pause"); empty draws a plain rectangle.
    std::string sprite;
    ImageType type = ImageType::Simple;
    /// Draw the sprite at its own aspect ratio, fitted inside the rectangle.
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    /// See the class comment; values outside the method's range are refused at load.
    int fillOrigin = 0;
    bool fillClockwise = true;

    /// The shown part of a filled image, 0 to 1.
    float FillAmount() const { return fillAmount_; }
    /// Clamps to 0..1 (NaN gives 0).
    void SetFillAmount(float amount);
    void SetAnimatedFill(float amount) override { SetFillAmount(amount); }
    void SetSprite(std::string_view name) { sprite.assign(name); }

    static void Describe(TypeBuilder<Image>& b);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ImageType, "Simple", "Sliced", "Tiled", "Filled");
ENGINE_ENUM_NAMES(engine::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");
