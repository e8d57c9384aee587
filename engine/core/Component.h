#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Describable.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {

class Object;
class World;
struct ContactInfo;

/// Behaviour attached to a scene object. The engine calls the steps:
///  - OnCreate once, when the object is first active in the hierarchy;
///  - OnEnable at every activation, OnDisable at deactivation, disabling and destruction;
///  - OnFirstFrame once in its life, before the first frame in which it is active;
///  - OnUpdate every frame while active; OnDestroy when destroyed (if it was created);
///  - the contact steps after each physics step.
/// A derived class overrides a step and calls the base's from its own when it needs to.
class Component : public Describable {
public:
    Component() = default;
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *object_; }
    /// The registered type name ("Kestro.Sound.SoundManager"), or "" when unregistered.
    std::string_view TypeName() const;

    bool Enabled() const { return enabled_; }
    /// Enables or disables the component; its enable/disable step runs before this returns.
    void SetEnabled(bool enabled);
    /// Active in the hierarchy and enabled.
    bool IsOnAndEnabled() const;
    bool IsDestroyed() const { return destroyPending_ || !life_->alive; }

    template <typename T>
    T* FindComponent() const;

    // Timed routines (owned by this component; they end when the object is deactivated or destroyed).
    /// Runs the routine's body at once up to its first wait. On an inactive object nothing runs
    /// and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops a routine; a finished, stale or empty handle does nothing.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed and repeating calls of a registered operation of this component, by name.
    /// Seconds of game time; a repeating call's n-th run is due at delay + n * period exactly
    /// (no sum of periods, so it does not drift over a long run).
    void CallLater(std::string_view operation, double delay);
    void CallRepeating(std::string_view operation, double delay, double period);
    /// Cancels every pending call of that operation name (also from inside one of them).
    void CancelCalls(std::string_view operation);
    void CancelCalls();
    bool IsCallPending(std::string_view operation) const;

    /// Calls a registered operation by name with an optional argument; false if unknown.
    bool CallOperation(std::string_view operation, const Arg& arg = {});

    const std::shared_ptr<Life>& LifeToken() const { return life_; }
    uint64_t Sequence() const { return sequence_; }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Physics contacts, called after the step that found them (never inside the solver).
    virtual void OnTriggerBegin(const ContactInfo&) {}
    virtual void OnTriggerEnd(const ContactInfo&) {}
    virtual void OnContactBegin(const ContactInfo&) {}
    virtual void OnContactEnd(const ContactInfo&) {}

private:
    friend class World;
    friend class Object;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;           // enable step ran and no disable step since
    bool started_ = false;        // first-frame step ran
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool inUpdateList_ = false;
    bool updatePending_ = false;  // its slot is in the world's pending list, not yet merged
    size_t updateSlot_ = 0;       // its index in that list, so that leaving it needs no search
    uint64_t sequence_ = 0;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

}  // namespace engine

#include "engine/core/Object.h"

namespace engine {
template <typename T>
T* Component::FindComponent() const {
    return object_->FindComponent<T>();
}
}  // namespace engine
