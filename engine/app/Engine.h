#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/app/System.h"
#include "engine/core/World.h"

namespace engine {

/// Feeds a frame's input (the platform's events, a script, the monkey).
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Called at the start of every frame, after Input::BeginFrame.
    virtual void Feed(int64_t frame) = 0;
    /// True when the source asks the game to stop (a closed window).
    virtual bool QuitRequested() const { return false; }
};

/// The engine: the world, the systems and the one frame function.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return current_; }
    /// The keys that ask the scene's pause target (or quit where there is none), by SDL's names.
    static constexpr const char* kEscape = "Escape";
    static constexpr const char* kBack = "AC Back";

    /// Runs one frame of 1/60 s, in the order that the game relies on.
    void RunFrame();
    /// Runs frames until `frames` have run (or a quit is asked).
    void RunFrames(int64_t frames);

    World& GetWorld() { return world_; }
    const EngineConfig& Config() const { return config_; }
    void AddInputSource(InputSource* source) { sources_.push_back(source); }
    void RemoveInputSource(InputSource* source);
    /// Asks the run to stop after this frame.
    void Quit() { quit_ = true; }
    /// The runner's exit status (a bench scene whose counters disagree sets 1).
    void SetExitCode(int code) { exitCode_ = code; }
    int ExitCode() const { return exitCode_; }
    bool QuitRequested() const;
    /// The first started system of that type, or nullptr.
    template <typename T>
    T* Find() const {
        for (const auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

private:
    EngineConfig config_;
    World world_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<InputSource*> sources_;
    double physicsAccumulator_ = 0.0;
    bool quit_ = false;
    int exitCode_ = 0;
    static Engine* current_;
};

}  // namespace engine
