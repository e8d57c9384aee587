#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// A scene read and checked whole, its objects built dormant (no step has run): what a
/// scene source hands the world to activate. The source's own data may ride along in a
/// derived class; the world keeps it as long as the scene is active.
class DormantScene {
public:
    virtual ~DormantScene() = default;
    std::string name;
    std::vector<std::unique_ptr<Object>> built;
};

}  // namespace engine
