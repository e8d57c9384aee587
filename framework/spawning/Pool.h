#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/math/Vec3.h"

namespace engine {
class ObjectTemplate;
}

namespace Kestro::Utilities::Spawning {

/// Keeps inactive copies of one object template so that short-lived objects are shown and
/// hidden by switching their active state instead of being created and destroyed in play.
/// A copy is free exactly when it is not active in the hierarchy: take one with GetObject,
/// activate it, and give it back by deactivating it.
class Pool : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Pool>& b);

    /// Copies the pool holds at least once it has been enabled (0 or more).
    int32_t initialObjects = 0;
    /// Whether GetObject may make one more copy when none is free.
    bool canSpawn = false;
    /// The template that is copied; needed before the first copy is made.
    const engine::ObjectTemplate* objectTemplate = nullptr;
    /// Local scale given to every copy.
    engine::Vec3 scale{1.0f, 1.0f, 1.0f};

    /// Tops the pool up to initialObjects inactive copies and rescales every copy; runs at every enable.
    void Initialize();
    /// Number of copies held (copies destroyed elsewhere are forgotten).
    int32_t Size();
    /// Destroys every copy (at the end of the frame), in order of creation, and forgets them.
    void Clear();
    /// A free copy, lowest index first, returned still inactive; when none is free and canSpawn
    /// is set, a new copy in the template's own active state. Throws
    /// Exceptions::PoolExhaustedException when none is free and the pool may not grow; nullptr
    /// (with a logged error) when a copy is needed and no template is set.
    /// Hides Component::GetObject: the pool's own scene object is `Component::GetObject()`.
    engine::Object* GetObject();

protected:
    void OnEnable() override;

private:
    /// Makes one copy at the scene root; nullptr (logged) without a template or on a bad template.
    engine::Object* MakeCopy();
    /// Drops copies that were destroyed elsewhere.
    void ForgetDestroyed();

    std::vector<engine::Ref<engine::Object>> pooledObjects;
};

}  // namespace Kestro::Utilities::Spawning
