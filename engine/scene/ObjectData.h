#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DormantScene.h"
#include "engine/data/Value.h"
#include "engine/math/Vec3.h"

namespace engine {

class TypeInfo;
class Object;

/// A component as written in a scene or template file.
struct ComponentData {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    const Value* fields = nullptr;  // the component's JSON object (points into the parsed file)
    /// The fields of a template's component after a placing object's "set" replaced some:
    /// `fields` points here then. Shared, so copies of the object data keep it alive.
    std::shared_ptr<const Value> setFields;
};

/// An object as written in a scene or template file, checked for shape.
struct ObjectData {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{};
    Vec3 rotation{};
    Vec3 scale{1.0f, 1.0f, 1.0f};
    std::vector<ComponentData> components;
    std::vector<ObjectData> children;
};

/// A parsed object template, copied at run time (assets/templates/<name>.json).
class ObjectTemplate {
public:
    std::string name;
    std::string file;
    Value document;
    ObjectData root;
};

/// A parsed scene file (assets/scenes/<name>.json) and its objects (`built`), built dormant.
class SceneData : public DormantScene {
public:
    SceneData();
    ~SceneData() override;
    std::string file;
    Value document;
    std::vector<ObjectData> roots;
};

}  // namespace engine
