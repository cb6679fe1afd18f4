#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Assert.h"
#include "engine/runtime/FrameClient.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRole.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class Template;

/// Everything that lives: the registry of objects and components, the
/// scenes, the frame loop that drives them, the routines, the systems. One
/// world is current at a time; the static helpers (GameObject::Find, Time)
/// use it. A weak reference resolves in the world its id names, current or
/// not. Worlds are made and used on one thread. Tests make a fresh world each.
class World final : public FrameClient {
public:
    World();
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world; there must be one (checked in debug builds).
    static World& Current();
    static World* TryCurrent();
    void MakeCurrent();

    /// Never reused within a run, so ids of a world that has ended resolve in no other.
    std::uint32_t Serial() const { return serial_; }
    /// Counts the changes to any object's component list: what was learnt from the lists stands
    /// while it does not move.
    std::uint64_t ComponentChanges() const { return componentChanges_; }
    /// The live world an id was made in, or null when that world has ended.
    static World* Find(ObjectId id);
    /// The world a live object belongs to (checked in debug builds).
    static World& Of(const Object& object);

    /// Runs one frame that took `seconds` of real time.
    void Tick(double seconds) { loop_.Tick(seconds); }
    FrameLoop& Loop() { return loop_; }
    RoutineScheduler& Routines() { return loop_.Routines(); }
    SceneManager& Scenes() { return scenes_; }

    /// The object of an id made in this world; none when it was destroyed or
    /// when the id belongs to another world.
    Object* Resolve(ObjectId id) const {
        // A none id names world 0, which is never a live world's serial.
        if (id.world != serial_) return nullptr;
        SIDESTUNT_ASSERT(id.slot < entries_.size(), "an id of this world names a registry slot it never had");
        if (id.slot >= entries_.size()) return nullptr;
        const Entry& entry = entries_[id.slot];
        return entry.generation == id.generation ? entry.object : nullptr;
    }

    GameObject* CreateObject(std::string name, Scene scene = {});
    /// Makes an object that stays asleep until ActivateScene or SetActive
    /// wakes it; loaders fill it first. `parent` may be null.
    /// `components`: room for that many components, its transform included.
    GameObject* CreateDormant(std::string name, Scene scene, Transform* parent, bool activeSelf,
                              std::size_t components = 1);
    Component* AddComponent(GameObject& owner, std::unique_ptr<Component> component);

    /// Destroys at the end of the frame (a game object with its children).
    void Destroy(Object* target);
    /// Destroys now. Prefer Destroy during a frame.
    void DestroyImmediate(Object* target);

    /// A deep copy whose internal references point into the copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    void DontDestroyOnLoad(GameObject& root);

    // Scenes as records; the scene manager decides when they come and go.
    Scene CreateScene(std::string name, int buildIndex, SceneRole role);
    void ActivateScene(Scene scene);
    void RemoveScene(Scene scene);
    Scene PersistentScene() const { return persistent_; }
    Scene TemplateScene() const { return templates_; }
    Scene ActiveScene() const;
    bool SetActiveScene(Scene scene);
    /// Loaded scenes in load order, without the persistent and template scenes.
    std::vector<Scene> LoadedScenes() const;

    bool SceneValid(Scene scene) const { return Record(scene) != nullptr; }
    bool SceneLoaded(Scene scene) const;
    const std::string& SceneName(Scene scene) const;
    int SceneBuildIndex(Scene scene) const;
    const std::vector<GameObject*>& SceneRoots(Scene scene) const;

    /// Calls `visit` for every object in the loaded scenes (persistent ones
    /// included), parents before children; inactive ones only when asked.
    template <class F>
    void ForEachObject(F&& visit, bool includeInactive) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

    void AddSystem(WorldSystem& system);
    void RemoveSystem(WorldSystem& system);

    /// The world's own instance of a system type (physics, UI, animators,
    /// tweens, assets, ...), or null. Whoever makes the system (the game
    /// session, a test) owns it and attaches it for its lifetime, so lookups
    /// never go through a static map keyed by world.
    template <class T>
    T* System() const {
        return static_cast<T*>(FindSystemSlot(&SystemKey<T>::key));
    }
    template <class T>
    void AttachSystem(T& system) {
        SetSystemSlot(&SystemKey<T>::key, &system);
    }
    /// Detaches `system` only if it is the one attached.
    template <class T>
    void DetachSystem(T& system) {
        if (System<T>() == &system) SetSystemSlot(&SystemKey<T>::key, nullptr);
    }
    /// The attached T, or one made now from this world and owned by it: for
    /// registries that must exist wherever their components live (renderers,
    /// particle systems, sound sources). Owned systems go after the scenes,
    /// so components leave them on their way out, last made first.
    template <class T>
    T& EnsureSystem() {
        if (T* found = System<T>()) return *found;
        T* made;
        if constexpr (std::is_constructible_v<T, World&>)
            made = new T(*this);
        else
            made = new T();
        ownedSystems_.push_back({&SystemKey<T>::key, made, [](void* p) { delete static_cast<T*>(p); }});
        AttachSystem(*made);
        return *made;
    }

    /// How many behaviours each per-frame list calls (for tests and benchmarks).
    std::size_t DispatchCount(int list) const;

    // Used by GameObject, Behaviour and Transform.
    void SetActive(GameObject& object, bool active);
    void SetEnabled(Behaviour& behaviour, bool enabled);
    void Reparent(Transform& child, Transform* parent, bool worldPositionStays);
    int RootIndex(const GameObject& root) const;
    void SetRootIndex(GameObject& root, int index);
    RoutineHandle StartRoutine(Behaviour& owner, Routine routine);

private:
    template <class T>
    struct SystemKey {
        static inline const char key = 0;
    };
    void* FindSystemSlot(const void* key) const;
    void SetSystemSlot(const void* key, void* system);

    struct OwnedSystem {
        const void* key;
        void* system;
        void (*destroy)(void*);
    };

    struct SceneRecord {
        std::uint32_t handle;
        std::string name;
        int buildIndex;
        SceneRole role;
        bool loaded;
        std::vector<GameObject*> roots;
    };
    struct Entry {
        Object* object = nullptr;
        std::unique_ptr<GameObject> owned;
        std::uint32_t generation = 1;
    };
    struct DispatchList {
        std::vector<Behaviour*> items;
        std::size_t holes = 0;
        int iterating = 0;
    };
    enum List { FixedList = 0, UpdateList = 1, LateList = 2 };

    // FrameClient
    void BeginFrame() override;
    void FixedStep() override;
    void Update() override;
    void LateUpdate() override;
    void EndFrame() override;

    void Register(Object& object);
    void Unregister(Object& object);
    SceneRecord* Record(Scene scene);
    const SceneRecord* Record(Scene scene) const;
    bool SceneLive(Scene scene) const;
    Scene DefaultScene();

    /// Lists for one (de)activation walk. Walks nest (an awake call may
    /// activate another tree), so each depth has its own, kept for reuse.
    struct TreeScratch {
        std::vector<GameObject*> order;
        std::vector<GameObject*> stack;
        std::vector<ObjectId> ids;
    };
    class ScratchLease;
    void ActivateTree(GameObject& root);
    void DeactivateTree(GameObject& root);
    void WakeComponent(Component& component);
    void Enable(Behaviour& behaviour);
    void Disable(Behaviour& behaviour);
    void FlushStarts();
    template <void (Behaviour::*Call)(), bool Behaviour::*None>
    void RunList(List list);
    void AddToList(List list, Behaviour& behaviour);
    void RemoveFromList(List list, Behaviour& behaviour);
    void CompactList(List list);
    void CheckList(List list) const;
    void DestroyObject(GameObject& object);
    void DestroyComponent(Component& component);
    void SetSceneRecursive(GameObject& object, Scene scene);
    void Broadcast(void (*deliver)(Behaviour&, bool), bool value);

    /// The source ids of one Instantiate with the ids of their copies, sorted by source before the remap.
    using CopyIds = std::vector<std::pair<std::uint64_t, ObjectId>>;
    /// What an Instantiate works in: kept by the world so that a copy makes nothing for it once it has room
    /// (a copy made while another is under way uses one of its own).
    struct CopyScratch {
        CopyIds ids;
        std::vector<std::pair<const GameObject*, Transform*>> clones;
        std::vector<GameObject*> remaps;
    };
    GameObject* CloneTree(const GameObject& source, Scene scene, Transform* parent, CopyScratch& scratch);
    /// One object of CloneTree with its components, without its children.
    GameObject* CloneOne(const GameObject& source, Scene scene, Transform* parent, CopyIds& idMap);
    void RemapReferences(GameObject& root, CopyScratch& scratch);
    GameObject* FinishInstantiate(GameObject* copy, Transform* parent);
    /// The copy of `original` placed by `place` (the copy, before its references are remapped).
    template <class Place>
    GameObject* InstantiateWith(const GameObject& original, Transform* parent, const Place& place);

    template <class F>
    void VisitTree(const GameObject& object, F& visit, bool includeInactive) const;

    FrameLoop loop_;
    SceneManager scenes_;
    // Side by side: every resolve reads both.
    std::uint32_t serial_;
    std::uint64_t componentChanges_ = 1;
    CopyScratch copyScratch_;
    bool copyScratchBusy_ = false;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::unique_ptr<SceneRecord>> sceneRecords_;
    std::uint32_t nextSceneHandle_ = 1;
    Scene persistent_{};
    Scene templates_{};
    Scene active_{};
    DispatchList lists_[3];
    std::vector<ObjectId> pendingStarts_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<WorldSystem*> systems_;
    std::vector<std::pair<const void*, void*>> systemSlots_;
    std::vector<OwnedSystem> ownedSystems_;
    std::vector<Subscription> appSubscriptions_;
    std::vector<std::unique_ptr<TreeScratch>> treeScratch_;
    std::size_t treeDepth_ = 0;
    std::vector<GameObject*> sceneWalk_;  // SetSceneRecursive's stack, kept: a reparent in a level allocates nothing
};

template <class F>
void World::VisitTree(const GameObject& object, F& visit, bool includeInactive) const {
    if (!includeInactive && !object.ActiveInHierarchy()) return;
    visit(const_cast<GameObject&>(object));
    const Transform& t = object.transform();
    for (int i = 0; i < t.ChildCount(); ++i) VisitTree(t.GetChild(i)->gameObject(), visit, includeInactive);
}

template <class F>
void World::ForEachObject(F&& visit, bool includeInactive) const {
    for (const auto& record : sceneRecords_) {
        if (!record->loaded || record->role == SceneRole::Templates) continue;
        for (std::size_t i = 0; i < record->roots.size(); ++i) VisitTree(*record->roots[i], visit, includeInactive);
    }
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](GameObject& go) {
            if (!found) found = go.GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    ForEachObject([&](GameObject& go) { go.GetComponents<T>(out); }, includeInactive);
}

}  // namespace engine
