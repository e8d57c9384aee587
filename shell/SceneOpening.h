#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace Tarvelo::Common {

/// Opens the live scene transition before its first frame (the opening animation, with the
/// figure the closing one had), for a scene without a game manager to do it: the logo scene.
/// Unlike a game manager it leaves the sound alone when its scene ends, so music plays on.
class SceneOpening : public engine::Component {
public:
    /// Plays the opening animation now (also callable from scene data).
    void Open();

    static void Describe(engine::TypeBuilder<SceneOpening>& b);

protected:
    void OnFirstFrame() override;
};

}  // namespace Tarvelo::Common
