// The object-template loader: the input is templates/Fuzz.json, loaded by name (parsed, checked,
// built dormant once) in a fresh headless engine with the game's components registered; a template
// that loads is copied into the world (its creation steps run) and lives two frames.
#include <cstdint>
#include <string>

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
    fuzz::WriteAsset("templates/Fuzz.json", data, size);
    engine::Log::ClearCaptured();
    engine::SceneLoader::ClearCaches();
    engine::Engine engine;
    std::string error;
    const engine::ObjectTemplate* t = engine::SceneLoader::Template("Fuzz", error);
    if (!t) {
        fuzz::ExpectRefusal("templates/Fuzz.json", error);
        return 0;
    }
    engine.GetWorld().Instantiate(*t);
    engine.RunFrames(2);
    return 0;
}
