// A scene and a few frames: the input is a scene file, played the way the runner plays a scene
// asked for by name: the start-up scene's shared services first, then the scene, then 30 frames
// of the real engine, headless, with the game's components registered.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/app/Engine.h"
#include "engine/scene/ObjectData.h"
#include "FuzzSupport.h"
#include "JsonMutator.h"

namespace {
constexpr int kFrames = 30;
}

TARVELO_FUZZ_JSON_MUTATOR()

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Log::ClearCaptured();
    std::string error;
    if (!engine::SceneLoader::ParseScene("fuzz", "scenes/fuzz.json", text, error)) return 0;
    fuzz::WriteAsset("scenes/fuzz.json", data, size);
    engine::Engine engine;
    engine::World& world = engine.GetWorld();
    if (!world.ActivateSceneNow("startup")) fuzz::Fail("the start-up scene must load", fuzz::LogText());
    if (!world.LoadScene("fuzz")) {
        fuzz::ExpectLoggedRefusal("scene \"fuzz\" refused: scenes/fuzz.json");
        return 0;
    }
    engine.RunFrames(kFrames + 1);
    return 0;
}
