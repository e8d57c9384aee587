#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// How a run is set up: read by systems when the engine starts them.
struct EngineConfig {
    bool headless = true;
    int width = 540;
    int height = 960;
    uint64_t seed = 0;
    /// Window runs: each present waits for the display's refresh (off for measurements).
    bool vsync = true;
    /// Frames to save as PNG (frame number, file).
    std::vector<std::pair<int64_t, std::string>> screenshots;
};

/// An engine subsystem that joins the frame at fixed points (physics, tweens,
/// animation, audio, rendering). Systems register themselves with ENGINE_SYSTEM and
/// the engine makes one of each, in order, when it starts.
class System {
public:
    virtual ~System() = default;
    virtual void Start(const EngineConfig&) {}
    /// Frame step 1, after the frame's input was fed: the interface takes its touches here.
    virtual void AfterInput() {}
    /// Frame step 2: one fixed physics step of `step` seconds of game time.
    virtual void FixedStep(double step) { (void)step; }
    /// Frame step 6: tweens, then animation controllers (by registration order).
    virtual void Animate() {}
    /// Frame step 7, after destruction and scene switches.
    virtual void EndOfFrame() {}
    /// Frame step 8 (window runs and screenshots).
    virtual void Render() {}
    /// Before the engine and its world go away.
    virtual void Stop() {}

    using Factory = std::function<std::unique_ptr<System>()>;
    /// Registers a system; lower order runs first at every step.
    static void Register(int order, Factory factory);
    struct Entry {
        int order;
        Factory factory;
    };
    static std::vector<Entry>& Registered();
};

template <typename T>
struct SystemRegistrar {
    explicit SystemRegistrar(int order) {
        System::Register(order, [] { return std::unique_ptr<System>(std::make_unique<T>()); });
    }
};

}  // namespace engine

#define ENGINE_SYSTEM(Type, Order) static ::engine::SystemRegistrar<Type> ENGINE_SYSTEM_CONCAT(engineSystem_, __LINE__){Order}
#define ENGINE_SYSTEM_CONCAT_INNER(a, b) a##b
#define ENGINE_SYSTEM_CONCAT(a, b) ENGINE_SYSTEM_CONCAT_INNER(a, b)
