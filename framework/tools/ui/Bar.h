#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "framework/tools/FloatValue.h"

namespace Kestro::UI {

/// A horizontal fill bar that shows a shared value as a percentage: each frame the fill is
/// fillValue / 100, clamped to 0..1.
class Bar : public engine::Component {
public:
    /// The value shown, in percent.
    Kestro::Common::FloatValue* fillValue = nullptr;
    /// Where the fill starts: left or right.
    engine::Image::OriginHorizontal origin = engine::Image::Left;
    /// Both images keep their sprites' aspect ratio.
    bool preserveAspect = false;

    /// The sprite the background shows ("" when it has none).
    std::string BaseBarSprite() const;
    /// The sprite the fill shows ("" when it has none).
    std::string FullBarSprite() const;

    static void Describe(engine::TypeBuilder<Bar>& b);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::string baseBarSprite;
    std::string fullBarSprite;
    engine::Ref<engine::Image> baseBarImage;
    engine::Ref<engine::Image> fullBarImage;
};

}  // namespace Kestro::UI
