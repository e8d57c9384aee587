#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

/// A loaded scene: its name and its root objects, in load order.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<Object>>& Roots() const { return roots_; }

private:
    friend class World;
    friend class Object;
    std::string name_;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace engine
