// The scene loader: the input is a scene file. It is parsed in memory; what parses is written as
// scenes/fuzz.json and built and activated in a fresh headless engine with the game's components
// registered. Every refusal names the file and gives a reason.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/app/Engine.h"
#include "engine/scene/ObjectData.h"
#include "FuzzSupport.h"
#include "JsonMutator.h"

TARVELO_FUZZ_JSON_MUTATOR()

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Log::ClearCaptured();
    std::string error;
    if (!engine::SceneLoader::ParseScene("fuzz", "scenes/fuzz.json", text, error)) {
        fuzz::ExpectRefusal("scenes/fuzz.json", error);
        return 0;
    }
    fuzz::WriteAsset("scenes/fuzz.json", data, size);
    engine::Engine engine;
    if (!engine.GetWorld().ActivateSceneNow("fuzz")) fuzz::ExpectLoggedRefusal("scene \"fuzz\" refused: scenes/fuzz.json");
    return 0;
}
