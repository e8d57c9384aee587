// The test bed's asset folder joins the game's wherever the test bed is linked: its scenes,
// templates, controllers, data, shaders and (generated) art are found after the game's own.
#include "engine/scene/SceneLoader.h"

namespace {

const bool kAssetRootAdded = [] {
    engine::SceneLoader::AddAssetRoot(TARVELO_TESTBED_ASSET_DIR, TARVELO_TESTBED_GENERATED_DIR);
    return true;
}();

}  // namespace
