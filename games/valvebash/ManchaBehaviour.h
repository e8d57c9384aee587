#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/time/Routine.h"

namespace engine {
class Sprite;
}

namespace Tarvelo::Valvebash {

/// The one fuel stain of the scene: at a pipe break it jumps to a random place on the ground, takes
/// a random size and spreads as a circle that grows from radius 0 to 2 (the shader parameter
/// "_Radious" of its sprite's material), then hides. A start while it spreads is ignored.
class ManchaBehaviour : public engine::Component {
public:
    /// The stain's sprite, shown while it spreads.
    engine::Ref<engine::Sprite> mySprite;
    /// The current radius, written to "_Radious".
    float radious = 0.0f;

    /// Starts a stain unless one is spreading.
    void StartManchaCorruotine();
    /// The spreading routine: +0.025 every 0.01 s of game time (at least a frame) until 2.
    engine::Routine ManchaCorroutine();
    /// True while a stain spreads.
    bool IsActive() const { return isActive; }

    static void Describe(engine::TypeBuilder<ManchaBehaviour>& b);

protected:
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    void SetRadious(float r);
    void Hide();

    bool isActive = false;
};

}  // namespace Tarvelo::Valvebash
