// The runner's script: the input is a --script file. A script that parses is checked (steps in
// frame order, frames from 1) and fed for up to 120 frames to a fresh headless engine playing the
// start-up scene (a camera, an interface), as the runner would.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/app/Engine.h"
#include "engine/app/ScriptInput.h"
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
    engine::ScriptInput script;
    std::string error;
    if (!script.Parse(text, error)) {
        if (error.empty()) fuzz::Fail("a refused script says why", "");
        return 0;
    }
    int64_t previous = 1;
    for (const engine::ScriptInput::Step& s : script.Steps()) {
        if (s.frame < previous || s.frames < 1) fuzz::Fail("steps are in frame order, at frame 1 or later, a frame or more long", std::string(text));
        previous = s.frame;
    }
    engine::Engine engine;
    if (!engine.GetWorld().ActivateSceneNow("startup")) fuzz::Fail("the start-up scene must load", fuzz::LogText());
    engine.AddInputSource(&script);
    engine.RunFrames(std::min<int64_t>(script.LastFrame() + 1, 120));
    engine.RemoveInputSource(&script);
    return 0;
}
