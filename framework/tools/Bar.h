#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"

namespace Kestro::Tools {

/// A vertical fill bar driven by code (the fuel bars): a background image and a fill image whose
/// fill amount, 0 to 1, is the bar's value.
class Bar : public engine::Component {
public:
    /// Where the fill starts: bottom or top.
    engine::Image::OriginVertical origin = engine::Image::Bottom;
    /// Both images keep their sprites' aspect ratio.
    bool preserveAspect = false;

    /// The sprite the background shows ("" when it has none).
    std::string BaseBarSprite() const;
    /// The sprite the fill shows ("" when it has none).
    std::string FullBarSprite() const;
    /// The fill image's fill amount, 0 to 1.
    float FillAmount() const;
    /// Sets the fill, clamped to 0..1.
    void SetFillAmount(float amount);

    static void Describe(engine::TypeBuilder<Bar>& b);

protected:
    void OnCreate() override;

private:
    std::string baseBarSprite;
    std::string fullBarSprite;
    engine::Ref<engine::Image> baseBarImage;
    engine::Ref<engine::Image> fullBarImage;
};

}  // namespace Kestro::Tools
