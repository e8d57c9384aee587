#include "engine/app/RunChecks.h"

#include "engine/app/Engine.h"
#include "engine/data/Log.h"

namespace engine {

std::vector<RunChecks::Check>& RunChecks::Checks() {
    static std::vector<Check> checks;
    return checks;
}

void RunChecks::Add(Check check) {
    if (check) Checks().push_back(check);
}

std::string RunChecks::Run(const char* source, int64_t frame, uint64_t seed) {
    Engine* engine = Engine::Current();
    // A monkey and a script in one run both check: the first to fail stops the run.
    if (engine && engine->QuitRequested()) return {};
    for (Check check : Checks()) {
        std::string problem = check();
        if (problem.empty()) continue;
        // The state checked is the one the previous frame left.
        std::string failure = std::string(source) + " check failed after frame " + std::to_string(frame - 1) + " (seed " +
                              std::to_string(seed) + "): " + problem;
        Log::Error(failure);
        if (engine) {
            engine->SetExitCode(1);
            engine->Quit();
        }
        return failure;
    }
    return {};
}

}  // namespace engine
