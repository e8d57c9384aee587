// Configuration assets: the input is data/Fuzz.json, loaded by name as the asset type its "type"
// names (or a FloatValue when it names none) with the game's asset types registered.
#include <cstdint>
#include <string>
#include <typeindex>

#include "engine/core/Registry.h"
#include "engine/data/Value.h"
#include "framework/tools/FloatValue.h"
#include "FuzzSupport.h"
#include "JsonMutator.h"

TARVELO_FUZZ_JSON_MUTATOR()

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteAsset("data/Fuzz.json", data, size);
    engine::SceneLoader::ClearCaches();
    // The type asked for: the one the file names when it names a registered asset type.
    std::type_index type = typeid(Kestro::Common::FloatValue);
    engine::Value doc;
    std::string error;
    if (engine::ParseJson(std::string(reinterpret_cast<const char*>(data), size), doc, error) && doc.IsObject()) {
        const engine::Value* name = doc.Get("type");
        const engine::TypeInfo* info = name && name->IsString() ? engine::Registry::Find(name->AsString()) : nullptr;
        if (info && info->kind == engine::TypeKind::Asset) type = info->type;
    }
    error.clear();
    engine::Describable* asset = engine::SceneLoader::AssetByName("Fuzz", type, error);
    if (!asset) fuzz::ExpectRefusal("data/Fuzz.json", error);
    else if (std::type_index(typeid(*asset)) != type) fuzz::Fail("an asset loaded is of the type asked for", error);
    return 0;
}
