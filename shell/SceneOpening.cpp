/*
 * Forwards both the first frame and the scene data operation to SceneChange::Open, which does
 * nothing without a live transition.
 */
#include "shell/SceneOpening.h"

#include "shell/SceneChange.h"

namespace Tarvelo::Common {

ENGINE_REGISTER_COMPONENT(SceneOpening, "Tarvelo.Common.SceneOpening");

void SceneOpening::Describe(engine::TypeBuilder<SceneOpening>& b) { b.Operation("Open", &SceneOpening::Open); }

void SceneOpening::OnFirstFrame() { Open(); }

void SceneOpening::Open() { SceneChange::Open(); }

}  // namespace Tarvelo::Common
