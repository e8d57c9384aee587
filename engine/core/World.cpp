/*
 * Owns the object trees of a run and takes their components through creation, enabling, first
 * frame, updates, disabling and destruction. Changes of activity or parent go through Sync, which
 * walks a subtree and has SyncComponent compare each component's wanted state with its current
 * one. Components that become live wait in a start queue and a pending update list, which
 * RunFirstFrameSteps and MergeUpdates later drain. Destroy and the scene loads only record a
 * request; EndOfFrame carries them out, destruction before the scene switch. Creation numbers
 * (sequence_) decide the update order throughout.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>

#include "engine/core/DormantScene.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneSource.h"
#include "engine/data/Log.h"
#include "engine/data/Trace.h"
#include "engine/time/Time.h"

namespace engine {

World* World::current_ = nullptr;

// The newest world becomes the current one, together with its scheduler. Each queue and its
// scratch list get equal room because they swap buffers in use, so either buffer may be the next
// to fill.
World::World() : persistent_(std::make_unique<Scene>("KeepAcrossScenes")), active_(std::make_unique<Scene>("")) {
    current_ = this;
    Scheduler::SetCurrent(&scheduler_);
    updates_.reserve(4096);
    pendingUpdates_.reserve(1024);
    mergeScratch_.reserve(4096);
    startQueue_.reserve(1024);
    startScratch_.reserve(1024);
    destroyQueue_.reserve(256);
    destroyComponentQueue_.reserve(64);
    destroyScratch_.reserve(256);
    destroyComponentScratch_.reserve(64);
}

// Clear comes first, while this world is still current, because the disable and destruction steps
// it runs may ask for Current(). The two pointers are reset only if a later world has not taken
// them over.
World::~World() {
    Clear();
    if (current_ == this) current_ = nullptr;
    if (Scheduler::Current() == &scheduler_) Scheduler::SetCurrent(nullptr);
}

World& World::Current() {
    assert(current_ && "no engine world");
    return *current_;
}

const std::string& World::ActiveSceneName() const { return active_->Name(); }

// ---------------------------------------------------------------------------
// Steps

void World::CallStep(Component& c, void (Component::*step)(), const char* stepName) {
    // An exception ends here, so the caller carries on as if the step had returned, and flags it
    // set before the call stay set.
    try {
        (c.*step)();
    } catch (const std::exception& e) {
        Log::CountException();
        Log::Error("exception in " + c.GetObject().Path() + " " + std::string(c.TypeName()) + "." + stepName + ": " +
                   e.what());
    }
}

// Brings one component's state in line with its object's activity and its own flag.
// Every transition is re-checked after the step it calls, since a step may change it.
void World::SyncComponent(Component& c) {
    // A component marked for destruction goes on only while it is live, since it still needs its
    // disable step.
    if (c.destroyPending_ && !c.live_) return;
    const bool objectActive = c.object_->activeInHierarchy_;
    if (objectActive && !c.created_ && !c.destroyPending_) {
        // Set before the call, so that a nested sync from inside OnCreate does not create the
        // component twice. The enabled flag plays no part here: a disabled component on an active
        // object is created too.
        c.created_ = true;
        CallStep(c, &Component::OnCreate, "OnCreate");
    }
    // Read afresh instead of reusing objectActive, because OnCreate may have switched the object
    // or the component off.
    const bool want = c.object_->activeInHierarchy_ && c.enabled_ && !c.destroyPending_ && c.created_;
    if (want && !c.live_) {
        c.live_ = true;
        // The first flag limits OnFirstFrame to one run per component; the second prevents a
        // double entry when a component goes off and on again before the queue is drained.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.emplace_back(&c);
        }
        if (!c.inUpdateList_ && (!c.Type() || c.Type()->updates)) {  // an empty per-frame step is not called
            // New entries go to the pending list and not to updates_, so the list that
            // RunUpdateSteps is walking does not grow under it.
            c.inUpdateList_ = true;
            c.updatePending_ = true;
            c.updateSlot_ = pendingUpdates_.size();
            pendingUpdates_.push_back(&c);
        }
        // Comes after the queueing: if this step switches the component off again, Deactivate
        // finds its slot recorded and can empty it.
        CallStep(c, &Component::OnEnable, "OnEnable");
    } else if (!want && c.live_) {
        Deactivate(c);
    }
    if (!c.object_->activeInHierarchy_) {
        // Routines end with their object's activity.
        scheduler_.StopAll(c);
    }
}

void World::Deactivate(Component& c) {
    // Lowered before OnDisable runs, so a nested sync from that step does not disable the
    // component a second time. An entry in the start queue stays there and is passed over when the
    // queue is drained.
    c.live_ = false;
    if (c.inUpdateList_) {
        c.inUpdateList_ = false;
        // A hole at its known slot, compacted at the next merge: no search, so that tearing down
        // a scene of n components costs n steps rather than n squared.
        std::vector<Component*>& list = c.updatePending_ ? pendingUpdates_ : updates_;
        if (c.updateSlot_ < list.size() && list[c.updateSlot_] == &c) {
            list[c.updateSlot_] = nullptr;
            updatesDirty_ = true;
        }
    }
    CallStep(c, &Component::OnDisable, "OnDisable");
}

// Works out whether an object is active and passes the result down, its own components first and
// then its children. An object without a scene counts as inactive, which is why dormant trees run
// no steps until they are adopted.
void World::Sync(Object& o) {
    const bool parentActive = !o.parent_ || o.parent_->activeInHierarchy_;
    const bool attached = o.scene_ != nullptr;
    o.activeInHierarchy_ = attached && parentActive && o.activeSelf_ && !o.destroyPending_;
    // Components and children by index: steps may add components or children.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        SyncComponent(*o.components_[i]);
        const bool parentNow = !o.parent_ || o.parent_->activeInHierarchy_;
        const bool now = o.scene_ && parentNow && o.activeSelf_ && !o.destroyPending_;
        if (now != o.activeInHierarchy_) return;  // a step changed it; that change synced the tree again
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        Sync(*o.children_[i]);
        if ((o.scene_ && (!o.parent_ || o.parent_->activeInHierarchy_) && o.activeSelf_ && !o.destroyPending_) !=
            o.activeInHierarchy_) {
            return;
        }
    }
}

void World::OnActiveChanged(Object& o) { Sync(o); }

void World::OnEnabledChanged(Component& c) { SyncComponent(c); }

void World::OnComponentAdded(Component& c) {
    ++hierarchyVersion_;
    c.sequence_ = nextSequence_++;
    // A component on a dormant object only gets its number here; its steps wait until the object
    // has been adopted into a scene and synced.
    if (c.object_->scene_) SyncComponent(c);
}

// ---------------------------------------------------------------------------
// Frame

void World::MergeUpdates() {
    // Emptied slots must be gone before the sort, whose comparison reads sequence_ through every
    // pointer.
    if (updatesDirty_) pendingUpdates_.erase(std::remove(pendingUpdates_.begin(), pendingUpdates_.end(), nullptr), pendingUpdates_.end());
    if (!pendingUpdates_.empty()) {
        // Only the newcomers need sorting, as updates_ is already in order. The loop below then
        // merges the two: 2, 5 in updates_ and 3, 9 pending give 2, 3, 5, 9.
        std::sort(pendingUpdates_.begin(), pendingUpdates_.end(),
                  [](Component* a, Component* b) { return a->sequence_ < b->sequence_; });
        mergeScratch_.clear();
        size_t i = 0, j = 0;
        while (i < updates_.size() || j < pendingUpdates_.size()) {
            if (i < updates_.size() && !updates_[i]) {
                ++i;
                continue;
            }
            Component* next = nullptr;
            if (j >= pendingUpdates_.size() ||
                (i < updates_.size() && updates_[i]->sequence_ < pendingUpdates_[j]->sequence_)) {
                next = updates_[i++];
            } else {
                next = pendingUpdates_[j++];
            }
            // From here on Deactivate must look in updates_ at this index; the slot counts in
            // mergeScratch_, which becomes updates_ in the swap below.
            next->updatePending_ = false;
            next->updateSlot_ = mergeScratch_.size();
            mergeScratch_.push_back(next);
        }
        updates_.swap(mergeScratch_);
        pendingUpdates_.clear();
        updatesDirty_ = false;
    } else if (updatesDirty_) {
        // Nothing new has come in, so the holes are closed in place. The write position never
        // passes the read position, so no entry is overwritten before it is read: A, null, B
        // becomes A, B.
        size_t kept = 0;
        for (Component* c : updates_) {
            if (!c) continue;
            c->updateSlot_ = kept;
            updates_[kept++] = c;
        }
        updates_.resize(kept);
        updatesDirty_ = false;
    }
}

void World::RunFirstFrameSteps() {
    // Components activated by a first-frame step wait for the next frame.
    startScratch_.swap(startQueue_);
    // The queue holds Refs because a component can be destroyed between its enable and this pass;
    // such an entry then reads as null.
    for (Ref<Component>& ref : startScratch_) {
        Component* c = ref.get();
        if (!c) continue;
        // Cleared even for a component that is skipped below, because SyncComponent queues only
        // those whose flag is down.
        c->startQueued_ = false;
        if (c->started_) continue;
        if (!c->live_) continue;  // queued again at its next enable
        // Set before the call, so a component whose OnFirstFrame throws is not tried again and
        // still gets its updates.
        c->started_ = true;
        CallStep(*c, &Component::OnFirstFrame, "OnFirstFrame");
    }
    startScratch_.clear();
}

void World::RunUpdateSteps() {
    MergeUpdates();
    // The count can be fixed for the whole pass, since components enabled by an update wait in the
    // pending list for the next merge.
    const size_t count = updates_.size();
    // The steps are called directly, inside one guard: an exception leaves the loop, is logged
    // for the component that threw (as CallStep does), and the loop goes on after it.
    size_t i = 0;
    Component* c = nullptr;  // the one being stepped (its slot may be emptied by its own step)
    while (i < count) {
        try {
            for (; i < count; ++i) {
                c = updates_[i];
                // Null is a slot emptied by Deactivate. A component enabled after this frame's
                // first-frame pass is live but not started, so its updates wait until OnFirstFrame
                // has run.
                if (!c || !c->live_ || !c->started_) continue;
                c->OnUpdate();
            }
        } catch (const std::exception& e) {
            Log::CountException();
            Log::Error("exception in " + c->GetObject().Path() + " " + std::string(c->TypeName()) + ".OnUpdate: " + e.what());
            // Moves past the component that threw; without this the loop would enter again at the
            // same index and call it once more.
            ++i;
        }
    }
}

// Counts the live components that take part in updates. Those whose type says it has no per-frame
// step enter neither list and are left out.
size_t World::ActiveComponentCount() const {
    size_t n = 0;
    for (Component* c : pendingUpdates_) n += c ? 1 : 0;
    for (Component* c : updates_) n += c ? 1 : 0;
    return n;
}

size_t World::DestroyQueueCapacity() const {
    // The smallest of the four, because a queue and its scratch list trade buffers and the one
    // with less room comes round again.
    return std::min({destroyQueue_.capacity(), destroyScratch_.capacity(), destroyComponentQueue_.capacity(),
                     destroyComponentScratch_.capacity()});
}

void World::EndOfFrame() {
    FlushDestroy();
    if (switchAtEndOfFrame_) SwitchScene();
    // Merging last closes the holes that destruction and the scene switch left in the update list.
    MergeUpdates();
}

// ---------------------------------------------------------------------------
// Objects

Object* World::CreateObject(std::string name, Object* parent) {
    std::unique_ptr<Object> o(new Object(*this, std::move(name)));
    o->sequence_ = nextSequence_++;
    Object* raw = o.get();
    // Under a dormant parent the scene is null, and the new object stays dormant with it.
    Adopt(std::move(o), parent, parent ? parent->scene_ : active_.get());
    Sync(*raw);
    return raw;
}

// Takes over a detached tree and hangs it under the parent, or among the scene's roots when there
// is no parent; in that case the scene must not be null. It runs no steps: callers sync afterwards
// where activity may change.
void World::Adopt(std::unique_ptr<Object> o, Object* parent, Scene* scene) {
    ++hierarchyVersion_;
    Object* raw = o.get();
    raw->parent_ = parent;
    raw->NoteChange();
    if (parent) parent->NoteChange();
    // The whole subtree takes the new scene, since Sync tests scene_ on each object for itself.
    std::function<void(Object&)> setScene = [&](Object& x) {
        x.scene_ = scene;
        for (auto& c : x.children_) setScene(*c);
    };
    setScene(*raw);
    if (parent) parent->children_.push_back(std::move(o));
    else scene->roots_.push_back(std::move(o));
}

// Hands ownership to the caller and keeps the order of the remaining siblings. An object without a
// parent must have a scene, whose root list is searched. scene_ keeps its old value until Adopt
// overwrites it.
std::unique_ptr<Object> World::Detach(Object& o) {
    auto& list = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &o) {
            o.NoteChange();
            if (o.parent_) o.parent_->NoteChange();
            std::unique_ptr<Object> owned = std::move(*it);
            list.erase(it);
            owned->parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void World::Reparent(Object& o, Object* parent, bool keepWorld) {
    if (o.parent_ == parent) return;
    for (Object* p = parent; p; p = p->parent_) {
        if (p == &o) return;  // a parent cannot move under its own descendant
    }
    // The world pose has to be read before the object is detached, while the old parents still
    // determine it.
    const Vec3 pos = o.Position();
    const Quat rot = o.Rotation();
    const Vec3 scale = o.LossyScale();
    Scene* scene = parent ? parent->scene_ : (o.scene_ ? o.scene_ : active_.get());
    // A dormant object has no scene, so nothing is detached and the call ends without a change.
    std::unique_ptr<Object> owned = o.scene_ ? Detach(o) : nullptr;
    if (!owned) return;
    // An object marked by MakePersistent returns to the persistent scene when it loses its parent,
    // whichever scene that parent was in.
    if (o.dontDestroy_ && !parent) scene = persistent_.get();
    Adopt(std::move(owned), parent, scene);
    if (keepWorld) {
        o.SetPosition(pos);
        o.SetRotation(rot);
        const Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        // Local scale is world scale divided by the parent's: 6 under a parent of 3 gives 2. On an
        // axis where the parent's scale is 0 the world value is kept as it is.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        o.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    Sync(o);
}

// Scenes own whole trees through their roots, so the entire tree that contains the object moves,
// not the object alone.
void World::MakePersistent(Object& o) {
    Object* root = &o;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == persistent_.get()) return;
    root->dontDestroy_ = true;
    std::unique_ptr<Object> owned = Detach(*root);
    // No sync is needed: a root that passes from one scene to another keeps its activity, so its
    // components notice no disable or enable.
    if (owned) Adopt(std::move(owned), nullptr, persistent_.get());
}

namespace {
// A dormant copy of a template's root (named as the template's root), or nullptr with the error logged.
std::unique_ptr<Object> CopyOf(World& world, SceneSource* source, const ObjectTemplate& tmpl) {
    if (!source) {
        Log::Error("cannot copy a template: no scene source is installed");
        return nullptr;
    }
    std::vector<std::unique_ptr<Object>> built;
    std::string error;
    // A copy that reports success but built nothing is treated as a failure too, which makes
    // front() below valid.
    if (!source->BuildCopy(world, tmpl, built, error) || built.empty()) {
        Log::Error(error);
        return nullptr;
    }
    return std::move(built.front());
}
}  // namespace

Object* World::Instantiate(const ObjectTemplate& tmpl, Object* parent) {
    std::unique_ptr<Object> copy = CopyOf(*this, sceneSource_, tmpl);
    if (!copy) return nullptr;
    Object* raw = copy.get();
    raw->name_ += "(Clone)";
    Adopt(std::move(copy), parent, parent ? parent->scene_ : active_.get());
    // The copy was built dormant, so its first steps run here, when the tree is complete and has
    // its final name and parent.
    Sync(*raw);
    return raw;
}

Object* World::Instantiate(const ObjectTemplate& tmpl, Vec3 position, Object* parent) {
    std::unique_ptr<Object> copy = CopyOf(*this, sceneSource_, tmpl);
    if (!copy) return nullptr;
    Object* raw = copy.get();
    raw->name_ += "(Clone)";
    Adopt(std::move(copy), parent, parent ? parent->scene_ : active_.get());
    // Set after adoption, because a world position depends on the parent, and before the sync, so
    // that OnCreate already finds the object in its place.
    raw->SetPosition(position);
    Sync(*raw);
    return raw;
}

// Takes its creation number now but joins no scene. The caller owns the object, and it runs no
// steps until it is adopted and synced.
std::unique_ptr<Object> World::CreateDormantObject(std::string name) {
    std::unique_ptr<Object> o(new Object(*this, std::move(name)));
    o->sequence_ = nextSequence_++;
    return o;
}

Component* World::AttachDormant(Object& object, std::unique_ptr<Component> component, bool enabled) {
    // Written straight to the field before attaching, so setting the flag sets off no sync of its
    // own.
    component->enabled_ = enabled;
    return object.Attach(std::move(component));
}

void World::AddDormantChild(Object& parent, std::unique_ptr<Object> child) {
    assert(!parent.scene_ && !child->scene_ && !child->parent_ && "dormant objects only");
    child->parent_ = &parent;
    parent.children_.push_back(std::move(child));
}

// Marks and queues the object; nothing is freed or disabled yet. Its live components go on
// updating until FlushDestroy or a sync reaches them. The flag makes a repeated call do nothing,
// so the object is queued once.
void World::Destroy(Object* o) {
    if (!o || o->destroyPending_) return;
    ++hierarchyVersion_;
    o->destroyPending_ = true;
    o->NoteChange();
    if (o->parent_) o->parent_->NoteChange();
    destroyQueue_.push_back(o);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    ++hierarchyVersion_;
    c->destroyPending_ = true;
    if (c->object_) c->object_->NoteChange();
    destroyComponentQueue_.push_back(c);
}

// Ends a component's life without freeing it; the caller does that. OnDestroy runs only if
// OnCreate did, and after routines and delayed calls have been stopped. The life flag falls last,
// so the component still counts as alive during its final steps.
void World::DestroyComponentNow(Component* c) {
    ++hierarchyVersion_;
    if (c->object_) c->object_->NoteChange();
    if (c->live_) Deactivate(*c);
    scheduler_.StopAll(*c);
    scheduler_.CancelAll(*c);
    if (c->created_) CallStep(*c, &Component::OnDestroy, "OnDestroy");
    c->life_->alive = false;
}

void World::DestroyNow(Object* o) {
    ++hierarchyVersion_;
    // Disable steps first (the whole subtree), then destruction steps, then free.
    o->destroyPending_ = true;
    o->NoteChange();
    if (o->parent_) o->parent_->NoteChange();
    // With destroyPending_ set the object counts as inactive, so this sync disables every live
    // component below it before the first OnDestroy runs.
    Sync(*o);
    std::function<void(Object&)> finish = [&](Object& x) {
        x.destroyPending_ = true;
        for (auto& c : x.components_) {
            // Skips a component that has already had its destruction steps, so that OnDestroy does
            // not run twice.
            if (!c->life_->alive) continue;
            DestroyComponentNow(c.get());
        }
        for (auto& child : x.children_) finish(*child);
        x.life_->alive = false;
    };
    finish(*o);
    // Only an object that belongs to a scene is freed here; a dormant one stays with whoever holds
    // it.
    if (o->scene_) {
        std::unique_ptr<Object> owned = Detach(*o);
        owned.reset();
    }
}

void World::FlushDestroy() {
    // Destruction may queue more destruction: run until quiet. Each pass works on a scratch list
    // swapped with the queue, and both keep their room, so a frame that destroys allocates nothing.
    // A flush asked for from inside a destruction step leaves the work to the running one.
    if (flushingDestroy_) return;
    flushingDestroy_ = true;
    while (!destroyComponentQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<Component*>& comps = destroyComponentScratch_;
        // Requests made by the steps below land in the emptied queue and not in the list being
        // walked; the outer loop takes them up in its next pass.
        comps.swap(destroyComponentQueue_);
        for (Component* c : comps) {
            if (!c->life_->alive) continue;
            DestroyComponentNow(c);
            Object& o = *c->object_;
            auto& list = o.components_;
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->get() == c) {
                    list.erase(it);
                    break;
                }
            }
        }
        comps.clear();
        std::vector<Object*>& objs = destroyScratch_;
        objs.swap(destroyQueue_);
        for (Object* o : objs) {
            if (!o->life_->alive) continue;
            // A descendant of an object destroyed earlier in this list is gone already.
            DestroyNow(o);
        }
        objs.clear();
    }
    flushingDestroy_ = false;
    // Drops the entries of components destroyed before their first frame, so the queue does not
    // carry them on.
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), [](const Ref<Component>& r) { return !r; }),
                      startQueue_.end());
}

// ---------------------------------------------------------------------------
// Queries

namespace {
// Visits a parent before its children, depth first. When the callback returns false the whole walk
// stops, and the false is passed up through every level.
template <typename F>
bool Walk(const Object& o, F&& f) {
    if (!f(o)) return false;
    for (const auto& c : o.Children()) {
        if (!Walk(*c, f)) return false;
    }
    return true;
}
}  // namespace

// Returns the first match in walk order. Persistent objects win over those of the active scene
// here, while FindPath searches the active scene first.
Object* World::FindObject(std::string_view name) const {
    const Object* found = nullptr;
    for (const Scene* s : {persistent_.get(), active_.get()}) {
        for (const auto& root : s->roots_) {
            Walk(*root, [&](const Object& o) {
                if (o.IsOn() && !o.IsDestroyed() && o.Name() == name) {
                    found = &o;
                    return false;
                }
                return true;
            });
            if (found) return const_cast<Object*>(found);
        }
    }
    return nullptr;
}

// For "Menu/Panel/Title" it looks for a root called Menu and asks it for "Panel/Title". Without a
// slash the whole path is the root's name. Roots may share a name, so when one lacks the rest of
// the path the search goes on to the next.
Object* World::FindPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const Scene* s : {active_.get(), persistent_.get()}) {
        for (const auto& root : s->roots_) {
            if (root->Name() != rootName || root->IsDestroyed()) continue;
            if (slash == std::string_view::npos) return root.get();
            if (Object* o = root->Find(path.substr(slash + 1))) return o;
        }
    }
    return nullptr;
}

// Appends to the list without clearing it, so results of several calls can be gathered.
void World::FindObjectsWithTag(std::string_view tag, std::vector<Object*>& out) const {
    for (const Scene* s : {persistent_.get(), active_.get()}) {
        for (const auto& root : s->roots_) {
            Walk(*root, [&](const Object& o) {
                if (o.IsOn() && !o.IsDestroyed() && o.Tag() == tag) out.push_back(const_cast<Object*>(&o));
                return true;
            });
        }
    }
}

// ---------------------------------------------------------------------------
// Scenes

std::vector<std::string> World::KnownScenes() const {
    return sceneSource_ ? sceneSource_->SceneNames() : std::vector<std::string>{};
}

namespace {
std::string Joined(const std::vector<std::string>& names) {
    std::string s;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) s += ", ";
        s += names[i];
    }
    return s;
}
}  // namespace

// Reads the scene at once but leaves the switch to the end of the frame. If the name is refused, a
// load that was already pending stays as it was.
bool World::LoadScene(std::string_view name) {
    std::shared_ptr<SceneLoad> load = LoadSceneAsync(name);
    if (!load) return false;
    load->SetAllowSceneActivation(true);
    switchAtEndOfFrame_ = true;
    return true;
}

// The scene is read completely before this returns; what is put off is its activation, which waits
// until the holder of the result allows it.
std::shared_ptr<SceneLoad> World::LoadSceneAsync(std::string_view name) {
    if (!sceneSource_) {
        Log::Error("scene \"" + std::string(name) + "\" refused: no scene source is installed");
        return nullptr;
    }
    const auto known = KnownScenes();
    if (std::find(known.begin(), known.end(), name) == known.end()) {
        Log::Error("unknown scene \"" + std::string(name) + "\"; known scenes: " + Joined(known));
        return nullptr;
    }
    std::string error;
    std::unique_ptr<DormantScene> data = sceneSource_->ReadScene(*this, name, error);
    if (!data) {
        Log::Error("scene \"" + std::string(name) + "\" refused: " + error);
        return nullptr;
    }
    return Pend(std::move(data), std::string(name));
}

void World::LoadScene(std::unique_ptr<DormantScene> data) {
    // Numbered again, in the order they were built, as if read now: steps run in creation
    // order, and the scenes activated since the read came first.
    std::vector<uint64_t*> numbers;
    // The order of this walk does not matter, because the collected numbers are sorted before they
    // are replaced.
    std::vector<Object*> stack;
    for (auto& root : data->built) stack.push_back(root.get());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        numbers.push_back(&o->sequence_);
        for (auto& c : o->components_) numbers.push_back(&c->sequence_);
        for (auto& child : o->children_) stack.push_back(child.get());
    }
    std::sort(numbers.begin(), numbers.end(), [](const uint64_t* a, const uint64_t* b) { return *a < *b; });
    // Numbers 7, 9, 12 with nextSequence_ at 40 become 40, 41, 42: the same order among
    // themselves, but after everything created so far.
    for (uint64_t* n : numbers) *n = nextSequence_++;
    // Copied first, because the data is given away in the call below.
    std::string name = data->name;
    Pend(std::move(data), std::move(name))->SetAllowSceneActivation(true);
}

std::shared_ptr<SceneLoad> World::Pend(std::unique_ptr<DormantScene> data, std::string name) {
    if (readHook_) readHook_(*data);
    // One load can be pending at a time. The objects of a scene replaced here are freed while
    // still dormant, without any step having run.
    pendingScene_ = std::move(data);
    if (pendingLoad_) pendingLoad_->replaced_ = true;  // it will never activate: its holder may drop it
    pendingLoad_ = std::make_shared<SceneLoad>();
    pendingLoad_->name_ = std::move(name);
    pendingLoad_->allowActivation_ = false;
    pendingLoad_->progress_ = 0.9f;  // read and checked: only activation is left
    pendingLoad_->ready_ = true;
    // Set even though activation is still held: SwitchScene leaves the flag up in that case, so
    // each end of frame asks again until activation is allowed.
    switchAtEndOfFrame_ = true;
    return pendingLoad_;
}

// Switches at once instead of at the end of the frame, freeing the old scene's objects and
// rebuilding the update list. Call it between frame steps, not from a component's own step.
bool World::ActivateSceneNow(std::string_view name) {
    if (!LoadScene(name)) return false;
    SwitchScene();
    MergeUpdates();
    return true;
}

void World::SwitchScene() {
    if (!pendingLoad_ || !pendingScene_) {
        switchAtEndOfFrame_ = false;
        return;
    }
    if (!pendingLoad_->allowActivation_) return;  // held: stays at 0.9
    switchAtEndOfFrame_ = false;
    // Load and flag are taken out before any step runs, so a step of the old or the new scene can
    // request another load, which then waits for a later switch.
    std::unique_ptr<DormantScene> data = std::move(pendingScene_);
    std::shared_ptr<SceneLoad> load = std::move(pendingLoad_);

    // The old scene goes first: its disable and destruction steps run before the new scene's creation.
    FlushDestroy();
    std::vector<Object*> oldRoots;
    for (auto& root : active_->roots_) oldRoots.push_back(root.get());
    // Steps may destroy roots or move them while these loops run, so they go by Refs. The scene
    // test spares a root that has since moved to the persistent scene.
    std::vector<Ref<Object>> oldRefs(oldRoots.begin(), oldRoots.end());
    for (Ref<Object>& r : oldRefs) {
        if (Object* o = r.get(); o && o->scene_ == active_.get()) {
            // All roots are disabled before the first is destroyed, so a disable step can still
            // reach objects under other roots.
            o->destroyPending_ = true;
            Sync(*o);
        }
    }
    for (Ref<Object>& r : oldRefs) {
        if (Object* o = r.get(); o && o->scene_ == active_.get()) DestroyNow(o);
    }
    // Carries out destruction requested by the steps above, while the old scene still exists.
    FlushDestroy();

    active_ = std::make_unique<Scene>(data->name);
    std::vector<Object*> roots;
    for (auto& o : data->built) {
        roots.push_back(o.get());
        // All roots are adopted before the first is synced, so an OnCreate can already reach later
        // roots by path.
        Adopt(std::move(o), nullptr, active_.get());
    }
    data->built.clear();
    ++sceneActivations_;
    if (Trace::Enabled()) Trace::Write("scene", active_->Name());
    std::vector<Ref<Object>> newRefs(roots.begin(), roots.end());
    for (Ref<Object>& r : newRefs) {
        if (Object* o = r.get(); o && o->scene_ == active_.get()) Sync(*o);
    }
    // The parsed data lives as long as the scene.
    load->done_ = true;
    load->progress_ = 1.0f;
    // This releases the previous scene's data, so it has to come after that scene's objects are
    // gone.
    activeData_ = std::move(data);
}

void World::Clear() {
    for (Scene* s : {active_.get(), persistent_.get()}) {
        // Destroy only queues, so the root list does not change while it is walked; the flush then
        // gives the components their disable and destruction steps.
        for (auto& root : s->roots_) Destroy(root.get());
    }
    FlushDestroy();
    // Frees roots that were added by destruction steps during the flush.
    active_->roots_.clear();
    persistent_->roots_.clear();
    scheduler_.Clear();
    // The update lists hold plain pointers, which must not outlive the components freed above.
    updates_.clear();
    pendingUpdates_.clear();
    startQueue_.clear();
    pendingScene_.reset();
    pendingLoad_.reset();
    switchAtEndOfFrame_ = false;
}

}  // namespace engine
