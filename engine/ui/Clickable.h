#pragma once

namespace engine {

/// Something a script or the monkey can press by object path (interface buttons).
class Clickable {
public:
    virtual ~Clickable() = default;
    /// Presses it as a finger would; false when it cannot be pressed now (hidden, not interactable).
    virtual bool Click() = 0;
    virtual bool CanClick() const = 0;
};

}  // namespace engine
