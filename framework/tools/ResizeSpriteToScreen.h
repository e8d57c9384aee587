#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

/// Stretches its object's sprite over the main camera's whole view, once, before its first frame.
/// Without a sprite, a main camera, a sprite size or a screen size it leaves the object as it is.
class ResizeSpriteToScreen : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ResizeSpriteToScreen>& b);

protected:
    void OnFirstFrame() override;

private:
    void ResizeSpriteToScreen1();
};
