#pragma once
#include "engine/core/System.h"

namespace engine {

/// What the engine's own parts (systems, components, the window backend) may ask of the
/// running engine, which sits above them: the run's settings, to stop, a failing exit
/// status. Engine is the one implementation; IEngine::Current() is Engine::Current().
class IEngine {
public:
    virtual ~IEngine() = default;
    /// The running engine, or nullptr outside a run.
    static IEngine* Current() { return current_; }

    virtual const EngineConfig& Config() const = 0;
    /// Asks the run to stop after this frame.
    virtual void Quit() = 0;
    /// The runner's exit status (a failed screenshot sets 1).
    virtual void SetExitCode(int code) = 0;
    /// False during a frame that runs without being drawn (a paced window catching up).
    virtual bool DrawsThisFrame() const = 0;

protected:
    static void SetCurrent(IEngine* engine) { current_ = engine; }

private:
    static inline IEngine* current_ = nullptr;
};

}  // namespace engine
