#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/IEngine.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "engine/input/InputSource.h"

namespace engine {

/// The engine: the world, the systems and the one frame function.
class Engine : public IEngine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return current_; }
    /// The keys that ask the scene's pause target (or quit where there is none), by SDL's names.
    static constexpr const char* kEscape = "Escape";
    static constexpr const char* kBack = "AC Back";

    /// Whether a frame is drawn: a window's runner that catches up on several frames at
    /// once draws only the last of them.
    enum class Drawing { Draw, Skip };
    /// Runs one frame of 1/60 s, in the order that the game relies on; `Skip` leaves out the
    /// drawing and the present (a screenshot due that frame is still drawn and saved).
    void RunFrame(Drawing drawing = Drawing::Draw);
    /// False during a frame run with Drawing::Skip.
    bool DrawsThisFrame() const override { return drawsThisFrame_; }
    /// Runs frames until `frames` have run (or a quit is asked).
    void RunFrames(int64_t frames);

    World& GetWorld() { return world_; }
    const EngineConfig& Config() const override { return config_; }
    void AddInputSource(InputSource* source) { sources_.push_back(source); }
    void RemoveInputSource(InputSource* source);
    /// Asks the run to stop after this frame.
    void Quit() override { quit_ = true; }
    /// The runner's exit status (a bench scene whose counters disagree sets 1).
    void SetExitCode(int code) override { exitCode_ = code; }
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
    bool drawsThisFrame_ = true;
    int exitCode_ = 0;
    static Engine* current_;
};

}  // namespace engine
