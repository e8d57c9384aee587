/*
 * Creates copies of a template ahead of time and hands out the first one that is switched off.
 * Each enable runs Initialize, which fills the list up; GetObject searches that list and extends
 * it only if canSpawn allows. There is no return call: a copy's own active state says whether it
 * is free.
 */
#include "framework/spawning/Pool.h"

#include <string>

#include "engine/core/World.h"
#include "engine/data/Log.h"
#include "engine/scene/ObjectData.h"
#include "framework/spawning/PoolExhaustedException.h"

namespace Kestro::Utilities::Spawning {

namespace {
// Copies made ahead at every enable: beyond this a pool only stalls the load (or runs out of memory).
constexpr int32_t kMostInitialObjects = 1000;

void CheckPool(const Pool& pool, engine::ValidationReport& report) {
    // Both limits are allowed values: 0 and 1000 pass, -1 and 1001 fail.
    if (pool.initialObjects < 0) {
        report.Fail("initialObjects", "must be 0 or more, found " + std::to_string(pool.initialObjects));
    } else if (pool.initialObjects > kMostInitialObjects) {
        report.Fail("initialObjects", "must be " + std::to_string(kMostInitialObjects) + " or fewer, found " +
                                          std::to_string(pool.initialObjects));
    }
}
}  // namespace

void Pool::Describe(engine::TypeBuilder<Pool>& b) {
    b.Field("initialObjects", &Pool::initialObjects);
    b.Field("canSpawn", &Pool::canSpawn);
    b.Field("objectTemplate", &Pool::objectTemplate).Required();
    b.Field("scale", &Pool::scale);
    b.Operation("Initialize", &Pool::Initialize);
    b.Operation("Clear", &Pool::Clear);
    b.Validate(&CheckPool);
}

void Pool::OnEnable() {
    Component::OnEnable();
    Initialize();
}

void Pool::Initialize() {
    // Comes before the count, so that destroyed copies are replaced instead of being counted as
    // held.
    ForgetDestroyed();
    // 1. Top up with inactive copies.
    const int64_t missing = static_cast<int64_t>(initialObjects) - static_cast<int64_t>(pooledObjects.size());
    // With initialObjects 5 and 3 copies held, two are made; with 8 held, missing is -3 and the
    // loop does not run, so a surplus stays.
    for (int64_t i = 0; i < missing; ++i) {
        engine::Object* copy = MakeCopy();
        // One failed copy ends the loop, which avoids logging the same missing template for every
        // remaining copy.
        if (!copy) break;
        copy->Switch(false);
        pooledObjects.emplace_back(copy);
    }
    // 2. Every copy gets the pool's scale.
    for (const engine::Ref<engine::Object>& ref : pooledObjects) {
        if (engine::Object* o = ref.get()) o->SetLocalScale(scale);
    }
}

int32_t Pool::Size() {
    ForgetDestroyed();
    return static_cast<int32_t>(pooledObjects.size());
}

void Pool::Clear() {
    engine::World& world = engine::World::Current();
    for (const engine::Ref<engine::Object>& ref : pooledObjects) {
        if (engine::Object* o = ref.get()) world.Destroy(o);
    }
    pooledObjects.clear();
}

engine::Object* Pool::GetObject() {
    // 1. The first free copy in order of creation.
    for (size_t i = 0; i < pooledObjects.size();) {
        engine::Object* o = pooledObjects[i].get();
        if (!o || o->IsDestroyed()) {
            // The next entry moves into position i, so i is not advanced.
            pooledObjects.erase(pooledObjects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Nothing marks the copy as taken: until the caller activates it, another call returns the
        // same one.
        if (!o->IsOn()) return o;
        ++i;
    }
    // 2. None free and no growth allowed.
    if (!canSpawn) {
        throw Exceptions::PoolExhaustedException(
            "Pool objects exhausted and pool is configured to not spawn new objects, consider increasing initial "
            "objects or allow spawning");
    }
    // 3. One more copy, in the template's own active state.
    engine::Object* copy = MakeCopy();
    if (!copy) return nullptr;
    copy->SetLocalScale(scale);
    pooledObjects.emplace_back(copy);
    return copy;
}

engine::Object* Pool::MakeCopy() {
    if (!objectTemplate) {
        // Qualified because Pool::GetObject hides the component's method and would hand out a copy
        // instead.
        engine::Log::Error("Pool on " + Component::GetObject().Path() + ": no objectTemplate is set, no copy made");
        return nullptr;
    }
    return engine::World::Current().Instantiate(*objectTemplate);
}

void Pool::ForgetDestroyed() {
    // Destruction is delayed to the end of the frame, so a reference can still resolve to an
    // object already marked as destroyed; both cases are dropped.
    std::erase_if(pooledObjects, [](const engine::Ref<engine::Object>& r) { return !r || r->IsDestroyed(); });
}

ENGINE_REGISTER_COMPONENT(Pool, "Kestro.Utilities.Spawning.Pool");

}  // namespace Kestro::Utilities::Spawning
