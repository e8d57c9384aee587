#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine {

class DormantScene;
class ObjectTemplate;
class SceneSource;

/// A scene load in the background: progress stops at 0.9 while activation is held.
class SceneLoad {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    const std::string& SceneName() const { return name_; }
    /// A later load (by any path) took this one's place: it will never activate.
    bool IsReplaced() const { return replaced_; }

private:
    friend class World;
    std::string name_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    bool ready_ = false;
    bool replaced_ = false;
};

/// The scene graph and the lifecycle: owns the scenes and their objects, runs the
/// components' steps in a stable order, flushes destruction at the end of the frame
/// and switches scenes there.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull() { return current_; }

    // Objects
    /// A new empty object at the root of the active scene (or under parent).
    Object* CreateObject(std::string name, Object* parent = nullptr);
    /// A copy of a template; its creation and enable steps run before this returns when active.
    /// The copy's name is the template's name followed by "(Clone)".
    Object* Instantiate(const ObjectTemplate& tmpl, Object* parent = nullptr);
    Object* Instantiate(const ObjectTemplate& tmpl, Vec3 position, Object* parent = nullptr);
    /// Destroys at the end of the frame (twice is harmless).
    void Destroy(Object* object);
    void Destroy(Component* component);
    /// The first active object of that name, in scene load order.
    Object* FindObject(std::string_view name) const;
    /// An object by path from a root ("HUD/GameOver/RestartButton"); inactive ones included.
    Object* FindPath(std::string_view path) const;
    /// Every active object with this tag, in load order.
    void FindObjectsWithTag(std::string_view tag, std::vector<Object*>& out) const;

    // Scenes
    Scene* ActiveScene() const { return active_.get(); }
    const std::string& ActiveSceneName() const;
    /// Loads a scene at the end of this frame; false (and a logged error) when unknown or invalid.
    bool LoadScene(std::string_view name);
    /// Loads at the end of this frame a scene read beforehand (SceneLoader::ReadScene).
    void LoadScene(std::unique_ptr<DormantScene> data);
    /// Called with each scene read to be loaded, before its activation (the renderer starts
    /// decoding the pictures it will show at once); nullptr to stop.
    using ReadHook = void (*)(const DormantScene& scene);
    static void SetReadHook(ReadHook hook) { readHook_ = hook; }
    /// Starts a background load with activation held; nullptr when the scene is unknown or
    /// invalid. A later request replaces a pending one.
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
    /// Builds and activates a parsed scene now (tests and the first scene).
    bool ActivateSceneNow(std::string_view name);
    /// Scene names the scene source can read (assets/scenes), sorted; none without a source.
    std::vector<std::string> KnownScenes() const;

    /// Where every world reads scenes and copies templates: the scene loader installs itself
    /// at start-up. Without one, scene loads and copies are refused with a logged error.
    static void SetSceneSource(SceneSource* source) { sceneSource_ = source; }
    static SceneSource* GetSceneSource() { return sceneSource_; }

    // Building dormant objects (a scene source): they belong to no scene and none of their
    // steps runs until a scene activation or Instantiate places them.
    /// A new object outside every scene, numbered in creation order.
    std::unique_ptr<Object> CreateDormantObject(std::string name);
    /// Attaches a component, enabled or not; no step runs while the object is outside every scene.
    Component* AttachDormant(Object& object, std::unique_ptr<Component> component, bool enabled);
    /// Places an object under a parent, both outside every scene.
    void AddDormantChild(Object& parent, std::unique_ptr<Object> child);

    // Frame steps (called by the frame function)
    void RunFirstFrameSteps();
    void RunUpdateSteps();
    void EndOfFrame();
    /// Runs every component's contact step with this callable (physics dispatch).
    Scheduler& GetScheduler() { return scheduler_; }

    /// Destroys everything, persistent objects too (end of a run, tests).
    void Clear();
    /// Number of components whose per-frame step runs.
    size_t ActiveComponentCount() const;
    /// Moves on whenever an object is placed in the hierarchy or destroyed, or a component is
    /// added or destroyed: a lookup along the hierarchy cached at one value still holds.
    uint64_t HierarchyVersion() const { return hierarchyVersion_; }
    /// Scene activations so far in this world (a reload of the same scene counts).
    uint64_t SceneActivations() const { return sceneActivations_; }
    /// Room kept for the objects and the components destroyed at the end of a frame (the least that
    /// any of its lists keeps): a frame that destroys no more than this allocates nothing for it.
    size_t DestroyQueueCapacity() const;

    // Used by Object and Component.
    void OnActiveChanged(Object& o);
    void OnEnabledChanged(Component& c);
    void OnComponentAdded(Component& c);
    void Reparent(Object& o, Object* parent, bool keepWorld);
    void MakePersistent(Object& o);
    /// Runs a step, catching and logging an exception at its boundary.
    void CallStep(Component& c, void (Component::*step)(), const char* stepName);

private:
    void Sync(Object& o);
    void SyncComponent(Component& c);
    void Deactivate(Component& c);
    void FlushDestroy();
    void DestroyNow(Object* o);
    void DestroyComponentNow(Component* c);
    void SwitchScene();
    /// Makes a read scene the pending load (activation held), replacing any other.
    std::shared_ptr<SceneLoad> Pend(std::unique_ptr<DormantScene> data, std::string name);
    void Adopt(std::unique_ptr<Object> o, Object* parent, Scene* scene);
    std::unique_ptr<Object> Detach(Object& o);
    void MergeUpdates();

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    Scheduler scheduler_;
    uint64_t nextSequence_ = 1;
    uint64_t hierarchyVersion_ = 1;
    uint64_t sceneActivations_ = 0;

    std::vector<Component*> updates_;        // sorted by sequence; nullptr = removed
    std::vector<Component*> pendingUpdates_;  // enabled since the last merge
    std::vector<Component*> mergeScratch_;
    bool updatesDirty_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startScratch_;
    std::vector<Object*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    std::vector<Object*> destroyScratch_;              // the pass being destroyed (swapped with the queue)
    std::vector<Component*> destroyComponentScratch_;
    bool flushingDestroy_ = false;

    std::unique_ptr<DormantScene> pendingScene_;
    static inline ReadHook readHook_ = nullptr;
    std::shared_ptr<SceneLoad> pendingLoad_;
    std::unique_ptr<DormantScene> activeData_;
    bool switchAtEndOfFrame_ = false;

    static World* current_;
    static inline SceneSource* sceneSource_ = nullptr;
};

}  // namespace engine
