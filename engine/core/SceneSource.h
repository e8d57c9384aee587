#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DormantScene.h"

namespace engine {

class Object;
class ObjectTemplate;
class World;

/// Where the world gets its scenes and its template copies. The scene loader, which sits
/// above the world, implements it and installs itself with World::SetSceneSource.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// The scene names it can read, sorted.
    virtual std::vector<std::string> SceneNames() = 0;
    /// Reads and checks a scene and builds its objects dormant in that world; nullptr with
    /// the reason, naming the file, the object and the field.
    virtual std::unique_ptr<DormantScene> ReadScene(World& world, std::string_view name, std::string& error) = 0;
    /// Builds a dormant copy of a template's objects in that world; false with the reason.
    virtual bool BuildCopy(World& world, const ObjectTemplate& tmpl, std::vector<std::unique_ptr<Object>>& out,
                           std::string& error) = 0;
};

}  // namespace engine
