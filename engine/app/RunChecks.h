#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Rules that must hold between any two frames of play (the game is paused exactly while a pause
/// panel shows, a leave ends in a scene change), registered by the game's code from static
/// initialisers and run before each frame's input of monkey and script runs. The engine knows
/// nothing of what they check: each is a plain function.
class RunChecks {
public:
    /// "" when the rule holds, else what is wrong (naming the object).
    using Check = std::string (*)();
    /// Registers a check; every monkey and script run runs them all.
    static void Add(Check check);
    /// Runs every check on the state the previous frame left. On the first failure it logs
    /// "<source> check failed after frame F (seed S): <problem>", sets exit status 1, asks the run
    /// to stop and returns that line; "" while all hold (and once the run is stopping, when
    /// another source has already reported).
    static std::string Run(const char* source, int64_t frame, uint64_t seed);

private:
    static std::vector<Check>& Checks();
};

}  // namespace engine
