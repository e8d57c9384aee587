#pragma once
#include <memory>
#include <string>

#include "engine/core/System.h"
#include "engine/input/InputSource.h"

namespace engine {

/// The window backend: opens the window and turns its events into the frame's input.
/// A backend registers its factory; headless runs use none.
class Platform : public InputSource {
public:
    using Factory = std::unique_ptr<Platform> (*)();
    /// Opens the window (and audio device); false with a reason.
    virtual bool Open(const EngineConfig& config, std::string& error) = 0;
    static void SetFactory(Factory f) { factory_ = f; }
    static std::unique_ptr<Platform> Create() { return factory_ ? factory_() : nullptr; }

private:
    static inline Factory factory_ = nullptr;
};

}  // namespace engine
