/*
 * Keeps the objects of one world alive, awake and running: a registry hands out generation-checked
 * ids, scene records hold the root objects, and dispatch lists hold the behaviours to call in a
 * frame. An object is built dormant, then activated as a tree, which wakes its components, puts
 * enabled behaviours into the lists and queues their start. Starts are flushed at the beginning of
 * a frame and again before the update calls, and queued destruction happens at its end. Callbacks
 * may create, move or destroy objects at nearly any point, so walks gather ids first and resolve
 * them again before use. Copying a tree clones it dormant, redirects its internal references to
 * the copies, and only then activates it.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "engine/runtime/Application.h"
#include "engine/runtime/Assert.h"
#include "engine/runtime/Log.h"
#include "engine/scene/ClassRegistry.h"
#include "engine/scene/FrameProfile.h"
#include "engine/scene/Template.h"

namespace engine {

namespace {
// Change this through MakeCurrent, which also binds the time of that world's loop; the destructor
// alone resets it to null directly.
World* currentWorld = nullptr;
// SceneName and SceneRoots return references, so the empty results for an unknown scene must
// outlive the call.
const std::string emptyName;
const std::vector<GameObject*> noRoots;

/// The worlds alive now, by serial, so that an id resolves in its own world.
/// A world leaves when it ends; serials count up and are never handed out twice.
struct LiveWorld {
    std::uint32_t serial;
    World* world;
};
// A function-local static is built on first use, so a world constructed during static
// initialization already finds the list.
std::vector<LiveWorld>& LiveWorlds() {
    static std::vector<LiveWorld> worlds;
    return worlds;
}
std::uint32_t NextWorldSerial() {
    static std::uint32_t last = 0;
    if (++last == 0) ++last;  // 0 stands for no world
    return last;
}
}  // namespace

namespace {
// Kept out of line so that the list search does not bloat the short path in ResolveObject.
[[gnu::noinline]] Object* ResolveInItsWorld(ObjectId id) {
    World* world = World::Find(id);
    return world ? world->Resolve(id) : nullptr;
}
}  // namespace

// A slot and generation mean something only within one world: two worlds may both have a slot 5 at
// generation 2. The serial is therefore compared before the id is resolved.
Object* detail::ResolveObject(ObjectId id) {
    // Nearly every id resolved belongs to the current world; others look theirs up.
    if (currentWorld && currentWorld->Serial() == id.world) [[likely]]
        return currentWorld->Resolve(id);
    return ResolveInItsWorld(id);
}

World& World::Of(const Object& object) {
    World* world = Find(object.Id());
    SIDESTUNT_ASSERT(world, "an object is used outside any live world");
    return *world;
}

World* World::Find(ObjectId id) {
    if (id.IsNone()) return nullptr;
    // Must agree with the list search below; it only saves walking the list for the usual case.
    if (currentWorld && currentWorld->serial_ == id.world) return currentWorld;
    for (const LiveWorld& live : LiveWorlds()) {
        if (live.serial == id.world) return live.world;
    }
    return nullptr;
}

World::World() : loop_(*this), scenes_(*this), serial_(NextWorldSerial()) {
    // Objects carry this serial in their ids, so the world has to be listed before anything is
    // made in it.
    LiveWorlds().push_back({serial_, this});
    sceneWalk_.reserve(256);
    ClassRegistry::Register<GameObject>("GameObject");
    ClassRegistry::Register<Transform>("Transform");
    MakeCurrent();
    // CreateScene marks just the persistent scene as loaded. The templates scene never counts as
    // live, even if its loaded flag were set, so objects placed there stay dormant and get no
    // awake call.
    persistent_ = CreateScene("DontDestroyOnLoad", -1, SceneRole::Persistent);
    templates_ = CreateScene("Templates", -1, SceneRole::Templates);
    // The callbacks capture this, so what Add returns is kept in appSubscriptions_, which the
    // destructor clears before it takes the scenes apart.
    appSubscriptions_.push_back(Application::OnPauseChanged().Add(
        [this](bool paused) { Broadcast([](Behaviour& b, bool v) { b.OnApplicationPause(v); }, paused); }));
    appSubscriptions_.push_back(Application::OnFocusChanged().Add(
        [this](bool focused) { Broadcast([](Behaviour& b, bool v) { b.OnApplicationFocus(v); }, focused); }));
    appSubscriptions_.push_back(
        Application::OnQuitting().Add([this] { Broadcast([](Behaviour& b, bool) { b.OnApplicationQuit(); }, false); }));
}

World::~World() {
    // Tear down as the current world, then hand back to whichever world was
    // current before (a test may make the next world before dropping this one).
    World* previous = currentWorld;
    MakeCurrent();
    appSubscriptions_.clear();
    // Scenes go first (their behaviours get their disable and destroy calls),
    // then whatever routines are left, then the records.
    for (std::size_t i = sceneRecords_.size(); i-- > 0;) {
        SceneRecord& record = *sceneRecords_[i];
        while (!record.roots.empty()) DestroyImmediate(record.roots.back());
    }
    Routines().StopEverything();
    sceneRecords_.clear();
    for (std::size_t i = ownedSystems_.size(); i-- > 0;) {
        // A copy of the entry, so that it stays readable whatever destroy does. The slot is
        // cleared before the call: a lookup made during the destruction gets null instead of a
        // half-destroyed system.
        const OwnedSystem owned = ownedSystems_[i];
        SetSystemSlot(owned.key, nullptr);
        owned.destroy(owned.system);
    }
    ownedSystems_.clear();
    currentWorld = nullptr;
    // The world leaves the list only now, since everything above may still need to resolve its
    // ids.
    std::erase_if(LiveWorlds(), [this](const LiveWorld& live) { return live.world == this; });
    if (previous && previous != this) previous->MakeCurrent();
}

World& World::Current() {
    SIDESTUNT_ASSERT(currentWorld, "World::Current() asked while no world is current");
    return *currentWorld;
}
World* World::TryCurrent() { return currentWorld; }

void World::MakeCurrent() {
    currentWorld = this;
    loop_.BindTime();
}

// ---- registry -------------------------------------------------------------

void World::Register(Object& object) {
    // Freed slots are reused last in, first out, before the table grows. If slot 7 is freed at
    // generation 1, the next object gets slot 7 with generation 2, so an old id {7, 1} cannot be
    // mistaken for the newcomer.
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
        // Room for every slot to come free, and to be queued for destruction, in one frame: destroying
        // objects allocates nothing.
        if (freeSlots_.capacity() < entries_.capacity()) {
            // The test compares capacities, not sizes, so the two reserves happen only when the
            // entry table has outgrown them, not on each registration.
            freeSlots_.reserve(entries_.capacity());
            destroyQueue_.reserve(entries_.capacity());
        }
    }
    SIDESTUNT_ASSERT(slot < entries_.size() && !entries_[slot].object, "a free registry slot is still taken");
    // This pointer does not own the object. Game objects are owned through the entry's separate
    // owned member, components through their game object's list.
    entries_[slot].object = &object;
    object.id_ = ObjectId{slot, entries_[slot].generation, serial_};
}

void World::Unregister(Object& object) {
    const ObjectId id = object.id_;
    if (id.IsNone()) return;
    SIDESTUNT_ASSERT(id.world == serial_, "an object leaves a world it was not made in");
    SIDESTUNT_ASSERT(id.slot < entries_.size(), "an object's id names a registry slot out of range");
    if (id.world != serial_ || id.slot >= entries_.size()) return;
    Entry& entry = entries_[id.slot];
    // The object keeps its id after leaving, but the entry's generation has moved on, so a second
    // call for the same object ends here and cannot free the slot twice.
    if (entry.generation != id.generation) return;
    SIDESTUNT_ASSERT(entry.object == &object, "a registry slot holds another object than its id says");
    entry.object = nullptr;
    // Generation 0 means "none", so skip it when wrapping.
    if (++entry.generation == 0) entry.generation = 1;
    freeSlots_.push_back(id.slot);
}

// ---- scenes ---------------------------------------------------------------

Scene World::CreateScene(std::string name, int buildIndex, SceneRole role) {
    // Records are held by pointer, so a SceneRecord* stays valid while other scenes are added;
    // only erasing that very record ends it.
    auto record = std::make_unique<SceneRecord>();
    record->handle = nextSceneHandle_++;
    record->name = std::move(name);
    record->buildIndex = buildIndex;
    record->role = role;
    // Normal scenes start unloaded: objects can be put into them without waking until
    // ActivateScene or DefaultScene sets the flag.
    record->loaded = role == SceneRole::Persistent;
    const Scene scene(record->handle);
    sceneRecords_.push_back(std::move(record));
    return scene;
}

World::SceneRecord* World::Record(Scene scene) {
    for (auto& record : sceneRecords_) {
        if (record->handle == scene.Handle()) return record.get();
    }
    return nullptr;
}

const World::SceneRecord* World::Record(Scene scene) const {
    for (const auto& record : sceneRecords_) {
        if (record->handle == scene.Handle()) return record.get();
    }
    return nullptr;
}

// This is what "the parent is active" means for a root object. Reparent, SetActive and
// FinishInstantiate all use it where there is no parent to ask.
bool World::SceneLive(Scene scene) const {
    const SceneRecord* record = Record(scene);
    return record && record->loaded && record->role != SceneRole::Templates;
}

bool World::SceneLoaded(Scene scene) const {
    const SceneRecord* record = Record(scene);
    return record && record->loaded;
}

const std::string& World::SceneName(Scene scene) const {
    const SceneRecord* record = Record(scene);
    return record ? record->name : emptyName;
}

int World::SceneBuildIndex(Scene scene) const {
    const SceneRecord* record = Record(scene);
    return record ? record->buildIndex : -1;
}

// Hands out the live list, not a copy. A caller that creates, moves or destroys roots while
// looping must copy it first, as ActivateScene does.
const std::vector<GameObject*>& World::SceneRoots(Scene scene) const {
    const SceneRecord* record = Record(scene);
    return record ? record->roots : noRoots;
}

void World::ActivateScene(Scene scene) {
    SceneRecord* record = Record(scene);
    // A second call for a loaded scene stops here, so its roots are not walked again.
    if (!record || record->loaded) return;
    record->loaded = true;
    // The first scene to go live becomes the active one; later ones leave the choice alone as long
    // as that scene stays live.
    if (!SceneLive(active_)) active_ = scene;
    // Copy: an awake call may create or destroy roots.
    const std::vector<GameObject*> roots = record->roots;
    // Ids instead of pointers, because an awake call may destroy a root further down the list; its
    // id then resolves to null.
    std::vector<ObjectId> ids;
    ids.reserve(roots.size());
    for (GameObject* root : roots) ids.push_back(root->Id());
    for (const ObjectId id : ids) {
        auto* root = static_cast<GameObject*>(Resolve(id));
        // An earlier awake call may already have activated this root, switched it off or given it
        // a parent. In each case there is nothing left to do for it here.
        if (root && root->activeSelf_ && !root->activeInHierarchy_ && root->transform().Parent() == nullptr) {
            ActivateTree(*root);
        }
    }
}

void World::RemoveScene(Scene scene) {
    SceneRecord* record = Record(scene);
    // The persistent and templates scenes last as long as the world and cannot be removed.
    if (!record || record->role != SceneRole::Normal) return;
    while (!record->roots.empty()) {
        DestroyImmediate(record->roots.back());
        record = Record(scene);
    }
    std::erase_if(sceneRecords_, [&](const auto& r) { return r->handle == scene.Handle(); });
    // The oldest remaining loaded normal scene takes over. If there is none, active_ stays empty
    // and the next DefaultScene call creates a fresh untitled scene.
    if (active_ == scene) {
        active_ = {};
        for (const auto& r : sceneRecords_) {
            if (r->loaded && r->role == SceneRole::Normal) {
                active_ = Scene(r->handle);
                break;
            }
        }
    }
}

Scene World::ActiveScene() const { return SceneLive(active_) ? active_ : Scene{}; }

bool World::SetActiveScene(Scene scene) {
    const SceneRecord* record = Record(scene);
    if (!record || !record->loaded || record->role != SceneRole::Normal) return false;
    active_ = scene;
    return true;
}

std::vector<Scene> World::LoadedScenes() const {
    std::vector<Scene> out;
    for (const auto& record : sceneRecords_) {
        if (record->loaded && record->role == SceneRole::Normal) out.emplace_back(record->handle);
    }
    return out;
}

// The scene it creates also becomes the active one, so later calls reuse it instead of adding
// another untitled scene.
Scene World::DefaultScene() {
    if (SceneLive(active_)) return active_;
    // Objects made before any scene was loaded go to an untitled scene.
    const Scene scene = CreateScene("Untitled", -1, SceneRole::Normal);
    Record(scene)->loaded = true;
    active_ = scene;
    return scene;
}

// ---- objects --------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Scene scene) {
    if (!SceneValid(scene)) scene = DefaultScene();
    GameObject* object = CreateDormant(std::move(name), scene, nullptr, true);
    // In a scene that is not live the object stays dormant. Its activeSelf_ flag is already true,
    // so ActivateScene wakes it later.
    if (SceneLive(scene)) ActivateTree(*object);
    return object;
}

// Builds a game object and its transform without waking anything, and leaves activation to the
// caller. A given parent decides the scene and the scene argument is then ignored. The components
// argument only reserves room in the list.
GameObject* World::CreateDormant(std::string name, Scene scene, Transform* parent, bool activeSelf,
                                 std::size_t components) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* object = owned.get();
    Register(*object);
    // From here on the registry entry owns the object; DestroyObject frees it by moving this
    // pointer out.
    entries_[object->Id().slot].owned = std::move(owned);
    object->activeSelf_ = activeSelf;
    object->scene_ = parent ? parent->gameObject().scene_ : scene;
    auto transform = std::unique_ptr<Component>(new Transform());
    object->transform_ = static_cast<Transform*>(transform.get());
    transform->gameObject_ = object;
    Register(*transform);
    object->components_.reserve(components);
    // The transform is always entry 0 of the list. CloneOne relies on that and copies the other
    // components from index 1.
    object->components_.push_back(std::move(transform));
    // Whoever adds or removes a single component bumps both counters, the owner's and the world's,
    // as AddComponent, CloneOne and DestroyComponent also do.
    ++object->componentsVersion_;
    ++componentChanges_;
    if (parent) {
        parent->InsertChild(object->transform_, parent->ChildCount());
    } else if (SceneRecord* record = Record(object->scene_)) {
        record->roots.push_back(object);
    }
    return object;
}

Component* World::AddComponent(GameObject& owner, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = &owner;
    Register(*c);
    owner.components_.push_back(std::move(component));
    ++owner.componentsVersion_;
    ++componentChanges_;
    // The owner pointer and the id are set by now, so OnAttached can use both. It runs even on an
    // inactive object, whereas waking waits for ActivateTree in that case.
    c->OnAttached();
    if (owner.activeInHierarchy_) WakeComponent(*c);
    return c;
}

void World::SetSceneRecursive(GameObject& object, Scene scene) {
    object.scene_ = scene;
    if (object.transform().ChildCount() == 0) return;  // the common case allocates nothing
    // A loop, not recursion: a hierarchy may be tens of thousands deep. Nothing in the walk calls out, so one
    // kept stack serves.
    std::vector<GameObject*>& stack = sceneWalk_;
    stack.clear();
    stack.push_back(&object);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->scene_ = scene;
        const Transform& t = go->transform();
        for (int i = 0; i < t.ChildCount(); ++i) stack.push_back(&t.GetChild(i)->gameObject());
    }
}

void World::Reparent(Transform& child, Transform* parent, bool worldPositionStays) {
    GameObject& object = child.gameObject();
    // The world pose has to be read before the links change, since it is derived from the old
    // parent.
    const Vector3 position = child.Position();
    const Quaternion rotation = child.Rotation();
    const Vector3 scale = child.LossyScale();

    if (Transform* old = child.Parent()) {
        old->RemoveChild(&child);
    } else if (SceneRecord* record = Record(object.scene_)) {
        std::erase(record->roots, &object);
    }
    if (parent) {
        parent->InsertChild(&child, parent->ChildCount());
        SetSceneRecursive(object, parent->gameObject().scene_);
    } else if (SceneRecord* record = Record(object.scene_)) {
        // A root reparented to null is taken out and appended again, so it moves to the end: {A,
        // B, C} becomes {B, C, A} for A.
        record->roots.push_back(&object);
    }

    if (worldPositionStays) {
        if (parent) {
            // Scale is divided axis by axis: a world scale of 6 under a parent scale of 2 gives a
            // local scale of 3. Where the parent's scale is 0 the world value is kept, which
            // avoids a division by zero.
            const Vector3 ps = parent->LossyScale();
            child.localPosition_ = parent->InverseTransformPoint(position);
            child.localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent->Rotation()) * rotation);
            child.localScale_ = Vector3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                        ps.z != 0 ? scale.z / ps.z : scale.z);
        } else {
            child.localPosition_ = position;
            child.localRotation_ = rotation;
            child.localScale_ = scale;
        }
    }
    // Needed even when the local values were left alone, because the new parent changes the world
    // pose.
    child.MarkDirty();

    // Activation comes after the links, scene and pose are settled, so that the callbacks it
    // triggers see the finished hierarchy. Moving under an inactive parent switches the object off
    // without touching its activeSelf_.
    const bool above = parent ? parent->gameObject().activeInHierarchy_ : SceneLive(object.scene_);
    const bool nowActive = object.activeSelf_ && above;
    if (nowActive && !object.activeInHierarchy_) ActivateTree(object);
    if (!nowActive && object.activeInHierarchy_) DeactivateTree(object);
}

// Gives 0 for a scene without a record, and the length of the list for an object that is not among
// its roots.
int World::RootIndex(const GameObject& root) const {
    const SceneRecord* record = Record(root.scene_);
    if (!record) return 0;
    const auto it = std::find(record->roots.begin(), record->roots.end(), &root);
    return static_cast<int>(it - record->roots.begin());
}

void World::SetRootIndex(GameObject& root, int index) {
    SceneRecord* record = Record(root.scene_);
    if (!record) return;
    std::erase(record->roots, &root);
    // The index counts positions in the list without this root. For {A, B, C}, moving A to 5 first
    // leaves {B, C}, clamps 5 to 2 and yields {B, C, A}.
    index = std::clamp(index, 0, static_cast<int>(record->roots.size()));
    record->roots.insert(record->roots.begin() + index, &root);
}

void World::DontDestroyOnLoad(GameObject& object) {
    // The whole hierarchy moves, whichever object in it was passed, since a child cannot be in
    // another scene than its parent.
    Transform& root = object.transform().Root();
    GameObject& top = root.gameObject();
    if (top.scene_ == persistent_) return;
    if (SceneRecord* record = Record(top.scene_)) std::erase(record->roots, &top);
    SetSceneRecursive(top, persistent_);
    Record(persistent_)->roots.push_back(&top);
}

// ---- activation -----------------------------------------------------------

void World::SetActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    // activeSelf_ is the object's own setting; activeInHierarchy_ also needs the ancestors and the
    // scene to be active. Switching on a child of an inactive parent only records the setting,
    // which ActivateTree reads once the parent becomes active.
    object.activeSelf_ = active;
    const Transform* parent = object.transform().Parent();
    const bool above = parent ? parent->gameObject().activeInHierarchy_ : SceneLive(object.scene_);
    const bool nowActive = active && above;
    if (nowActive && !object.activeInHierarchy_) ActivateTree(object);
    if (!nowActive && object.activeInHierarchy_) DeactivateTree(object);
}

// Hands out the scratch lists of the current walk depth, emptied.
class World::ScratchLease {
public:
    // A callback in one tree walk may start another, such as an awake call that destroys an
    // object. Each nested walk takes the next set of lists: with one walk running at depth 0, the
    // inner one gets index 1 and leaves the outer lists untouched. The sets are held by pointer,
    // so growing the vector does not move those in use.
    explicit ScratchLease(World& world) : world_(world) {
        if (world_.treeDepth_ == world_.treeScratch_.size()) {
            // Room for a prop's tree from the start: the first frame that frees or hides one allocates nothing.
            auto scratch = std::make_unique<TreeScratch>();
            scratch->order.reserve(64);
            scratch->stack.reserve(64);
            scratch->ids.reserve(256);
            world_.treeScratch_.push_back(std::move(scratch));
        }
        scratch_ = world_.treeScratch_[world_.treeDepth_++].get();
        scratch_->order.clear();
        scratch_->stack.clear();
        scratch_->ids.clear();
    }
    // The counter works only because leases are scoped locals and so end in the reverse order of
    // their start. Copying is disabled because a copy would lower it twice.
    ~ScratchLease() { --world_.treeDepth_; }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    TreeScratch& operator*() const { return *scratch_; }

private:
    World& world_;
    TreeScratch* scratch_;
};

void World::ActivateTree(GameObject& root) {
    const ScratchLease lease(*this);
    auto& [order, stack, ids] = *lease;
    // Mark the whole subtree first, so that awake calls see their children active.
    stack.push_back(&root);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // An object that is switched off itself cuts off its whole subtree here, as its children
        // are never pushed.
        if (!go->activeSelf_ || go->activeInHierarchy_) continue;
        go->activeInHierarchy_ = true;
        order.push_back(go);
        const Transform& t = go->transform();
        // Pushed last to first, so that the first child is popped first. Parents are thus woken
        // before their children, and siblings in order.
        for (int i = t.ChildCount(); i-- > 0;) stack.push_back(&t.GetChild(i)->gameObject());
    }
    // The pointers in order are reliable only until the first callback, so they are turned into
    // ids before any is made.
    for (GameObject* go : order) ids.push_back(go->Id());
    for (const ObjectId id : ids) {
        auto* go = static_cast<GameObject*>(Resolve(id));
        // The size is read anew each round, because a call may add components. One that
        // AddComponent has already woken is passed over quietly, as WakeComponent checks its
        // flags.
        for (std::size_t i = 0; go && i < go->components_.size(); ++i) {
            if (!go->activeInHierarchy_) break;  // deactivated by an earlier call
            const ObjectId cid = go->components_[i]->Id();
            WakeComponent(*go->components_[i]);
            // The call may have destroyed the whole object; go is then null and the loop ends.
            go = static_cast<GameObject*>(Resolve(id));
            if (go && (i >= go->components_.size() || go->components_[i]->Id() != cid)) {
                // A component went away during its call; find our place again.
                auto it = std::find_if(go->components_.begin(), go->components_.end(),
                                       [&](const auto& c) { return c->Id() == cid; });
                // In {T, A, B, C}, if A at 1 removes itself, the search fails, i drops to 0 and
                // the loop goes on with B at 1. If B at 2 removes A instead, B is found at 1 and C
                // follows at 2. No component is skipped either way.
                i = it == go->components_.end() ? i - 1 : static_cast<std::size_t>(it - go->components_.begin());
            }
        }
    }
}

void World::WakeComponent(Component& component) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    // Components that are not behaviours have no enabled state. Their activated_ flag pairs
    // OnActivated with the OnDeactivated call in DeactivateTree or DestroyComponent.
    if (!behaviour) {
        component.awake_ = true;
        if (!component.activated_) {
            component.activated_ = true;
            component.OnActivated();
        }
        return;
    }
    const ObjectId id = behaviour->Id();
    if (!behaviour->awake_) {
        // Set before the call, so that a walk started from inside Awake does not call it a second
        // time.
        behaviour->awake_ = true;
        behaviour->Awake();
        // Awake may have destroyed the behaviour. The comparison uses only the pointer's value and
        // does not read the object.
        if (Resolve(id) != behaviour) return;
    }
    // Checked after Awake, which may have changed any of these. An Awake that sets enabled to
    // false and back to true has already gone through Enable in SetEnabled, and enableCalled_
    // prevents a second round.
    if (behaviour->enabled_ && !behaviour->enableCalled_ && behaviour->gameObject_->activeInHierarchy_) {
        Enable(*behaviour);
    }
}

void World::DeactivateTree(GameObject& root) {
    const ScratchLease lease(*this);
    auto& [order, stack, ids] = *lease;
    stack.push_back(&root);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Nothing below an inactive object can be active, so its subtree need not be visited.
        if (!go->activeInHierarchy_) continue;
        go->activeInHierarchy_ = false;
        order.push_back(go);
        const Transform& t = go->transform();
        for (int i = t.ChildCount(); i-- > 0;) stack.push_back(&t.GetChild(i)->gameObject());
    }
    // All flags are cleared and all ids gathered before the first callback, so each OnDisable sees
    // the whole subtree as inactive.
    for (GameObject* go : order) {
        for (const auto& c : go->components_) ids.push_back(c->Id());
    }
    for (const ObjectId id : ids) {
        Object* object = Resolve(id);
        if (!object) continue;
        auto& component = static_cast<Component&>(*object);
        if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
            // Routines end even for behaviours that are disabled, because StartRoutine asks only
            // whether the object is active.
            Routines().StopAll(behaviour->Id().Packed());
            if (behaviour->enableCalled_) Disable(*behaviour);
        } else if (component.activated_) {
            component.activated_ = false;
            component.OnDeactivated();
        }
    }
}

void World::Enable(Behaviour& behaviour) {
    // The flag and the list entries are in place before OnEnable runs, so a behaviour that
    // disables itself in there is taken out properly by Disable.
    behaviour.enableCalled_ = true;
    // RunList removes a behaviour once its no-call flag is set, and these checks keep it from
    // coming back when it is enabled again.
    if (!behaviour.noFixedUpdate_) AddToList(FixedList, behaviour);
    if (!behaviour.noUpdate_) AddToList(UpdateList, behaviour);
    if (!behaviour.noLateUpdate_) AddToList(LateList, behaviour);
    // A behaviour that is switched off and on again before its start is still queued, and
    // startQueued_ keeps it from being queued twice.
    if (!behaviour.started_ && !behaviour.startQueued_) {
        behaviour.startQueued_ = true;
        pendingStarts_.push_back(behaviour.Id());
    }
    behaviour.OnEnable();
}

void World::Disable(Behaviour& behaviour) {
    // Cleared before OnDisable, so that a nested attempt to disable the behaviour does not call it
    // again.
    behaviour.enableCalled_ = false;
    for (int list = 0; list < 3; ++list) RemoveFromList(static_cast<List>(list), behaviour);
    behaviour.OnDisable();
}

void World::SetEnabled(Behaviour& behaviour, bool enabled) {
    if (behaviour.enabled_ == enabled) return;
    behaviour.enabled_ = enabled;
    // Before Awake, or on an inactive object, only the setting is stored. WakeComponent acts on it
    // when the object becomes active.
    if (!behaviour.awake_ || !behaviour.gameObject_->activeInHierarchy_) return;
    if (enabled && !behaviour.enableCalled_) Enable(behaviour);
    if (!enabled && behaviour.enableCalled_) Disable(behaviour);
}

RoutineHandle World::StartRoutine(Behaviour& owner, Routine routine) {
    // DeactivateTree has already stopped the routines of an inactive object, so one started now
    // would escape it. The caller gets an empty handle.
    if (!owner.gameObject_->activeInHierarchy_) {
        Log::Warning("Routine not started: \"" + owner.gameObject_->Name() + "\" is inactive");
        return {};
    }
    // Keyed by the owner's packed id, the same key that the StopAll calls use on deactivation and
    // destruction.
    return Routines().Start(std::move(routine), owner.Id().Packed());
}

// ---- per-frame lists ------------------------------------------------------

void World::AddToList(List list, Behaviour& behaviour) {
    DispatchList& d = lists_[list];
    // A negative index means "not in this list"; otherwise it is the behaviour's position, which
    // allows removal without a search.
    if (behaviour.dispatchIndex_[list] >= 0) {
        SIDESTUNT_ASSERT(static_cast<std::size_t>(behaviour.dispatchIndex_[list]) < d.items.size() &&
                             d.items[static_cast<std::size_t>(behaviour.dispatchIndex_[list])] == &behaviour,
                         "a behaviour's dispatch index points at another entry");
        return;
    }
    behaviour.dispatchIndex_[list] = static_cast<int>(d.items.size());
    d.items.push_back(&behaviour);
}

void World::RemoveFromList(List list, Behaviour& behaviour) {
    DispatchList& d = lists_[list];
    const int index = behaviour.dispatchIndex_[list];
    if (index < 0) return;
    SIDESTUNT_ASSERT(
        static_cast<std::size_t>(index) < d.items.size() && d.items[static_cast<std::size_t>(index)] == &behaviour,
        "a behaviour leaves a dispatch list at an index that is not its own");
    // Leaves a hole instead of erasing, because RunList may be in the middle of this list and the
    // later entries must keep their positions.
    d.items[static_cast<std::size_t>(index)] = nullptr;
    behaviour.dispatchIndex_[list] = -1;
    ++d.holes;
    // With no walk in progress the hole is closed at once; otherwise the outermost RunList does it
    // when it finishes.
    if (d.iterating == 0) CompactList(list);
}

void World::CompactList(List list) {
    DispatchList& d = lists_[list];
    CheckList(list);
    // Moves entries down in place and keeps their order: {A, null, C} becomes {A, C}, and C's
    // stored index changes from 2 to 1. The index must be updated with the move, or the next
    // removal would clear the wrong entry.
    std::size_t out = 0;
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        Behaviour* b = d.items[i];
        if (!b) continue;
        b->dispatchIndex_[list] = static_cast<int>(out);
        d.items[out++] = b;
    }
    d.items.resize(out);
    d.holes = 0;
}

// Does its work only in builds without NDEBUG, where it walks the whole list on each compaction
// and each DispatchCount call.
void World::CheckList([[maybe_unused]] List list) const {
#ifndef NDEBUG
    // Every entry knows its place, none is listed twice, and the holes are counted right.
    const DispatchList& d = lists_[list];
    std::size_t holes = 0;
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        const Behaviour* b = d.items[i];
        if (!b) {
            ++holes;
            continue;
        }
        SIDESTUNT_ASSERT(b->dispatchIndex_[list] == static_cast<int>(i),
                         "a dispatch list entry is listed twice or out of place");
    }
    SIDESTUNT_ASSERT(holes == d.holes, "a dispatch list's hole count is off");
#endif
}

namespace {
// Counted in list entries: while entry 0 is being called, entry 8 is on its way into the cache.
constexpr std::size_t PrefetchAhead = 8;
}  // namespace

// Call is the method to run and None the flag that says it need not be called on this behaviour.
// The two must belong together, and the list must be the one Enable fills under that same flag.
template <void (Behaviour::*Call)(), bool Behaviour::*None>
void World::RunList(List list) {
    DispatchList& d = lists_[list];
    // While this is above zero, removals only leave holes, so entry i keeps its position for the
    // whole walk. A behaviour that goes away during its own call leaves null there, which is how
    // the check after the call can tell. It is a counter, so a nested walk does not compact the
    // list under an outer one.
    ++d.iterating;
    // The count is fixed up front: behaviours added during the walk are first considered in the
    // next one.
    const std::size_t count = d.items.size();
    Behaviour* const* items = d.items.data();
    for (std::size_t i = 0; i < count; ++i) {
        // Re-read through the vector: a call may add behaviours and move it.
        items = d.items.data();
        Behaviour* b = items[i];
        // Behaviours are scattered over the heap; fetch a few ahead (both lines
        // of a small behaviour) so that large lists are not bound by memory latency.
        if (i + PrefetchAhead < count) {
            const char* ahead = reinterpret_cast<const char*>(items[i + PrefetchAhead]);
            if (ahead) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
        }
        // Not yet started: its first frame comes at the start of the next frame.
        if (!b || !b->started_) continue;
        (b->*Call)();
        // Only touch b when the call left it in the list (it may be gone).
        if (d.items[i] == b && b->*None) RemoveFromList(list, *b);
    }
    // Many removals in one walk are cleaned up in a single pass here.
    if (--d.iterating == 0 && d.holes > 0) CompactList(list);
}

std::size_t World::DispatchCount(int list) const {
    SIDESTUNT_ASSERT(list >= FixedList && list <= LateList, "no such dispatch list");
    CheckList(static_cast<List>(list));
    // With 10 entries of which 3 are holes, the result is 7. Behaviours that wait for their start
    // are counted too.
    return lists_[list].items.size() - lists_[list].holes;
}

void World::FlushStarts() {
    // Starts may enable further behaviours; those are started in this pass too.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        auto* behaviour = static_cast<Behaviour*>(Resolve(pendingStarts_[i]));
        if (!behaviour) continue;
        // Cleared even when the start is skipped below. A behaviour disabled before its start is
        // dropped from this pass and can be queued afresh by the next Enable.
        behaviour->startQueued_ = false;
        if (behaviour->started_ || !behaviour->enableCalled_) continue;
        // Set before the call, so that disabling and enabling the behaviour inside Start does not
        // queue another one.
        behaviour->started_ = true;
        behaviour->Start();
    }
    pendingStarts_.clear();
}

namespace {

// Walks the vector directly, so a system must not be added or removed from within one of these
// calls.
template <void (WorldSystem::*Call)()>
void RunSystems(const std::vector<WorldSystem*>& systems, FrameProfile* profile) {
    if (!profile) {
        for (WorldSystem* s : systems) (s->*Call)();
        return;
    }
    for (WorldSystem* s : systems) {
        // One scope per system, labelled with its dynamic type. The branch above spares this when
        // no profile is present.
        FrameProfile::Scope scope(profile, typeid(*s).name());
        (s->*Call)();
    }
}

}  // namespace

void World::BeginFrame() {
    // Comes before the flush below, so behaviours that this step wakes get their start within the
    // same frame.
    scenes_.Step();
    RunSystems<&WorldSystem::BeginFrame>(systems_, System<FrameProfile>());
    FrameProfile::Scope scope(System<FrameProfile>(), FrameProfile::kBehaviours);
    FlushStarts();
}

void World::FixedStep() {
    {
        // The inner block ends the behaviours' scope before the systems run, which keeps their
        // time out of it. Update and LateUpdate do the same.
        FrameProfile::Scope scope(System<FrameProfile>(), FrameProfile::kBehaviours);
        RunList<&Behaviour::FixedUpdate, &Behaviour::noFixedUpdate_>(FixedList);
    }
    RunSystems<&WorldSystem::FixedStep>(systems_, System<FrameProfile>());
}

void World::Update() {
    {
        FrameProfile::Scope scope(System<FrameProfile>(), FrameProfile::kBehaviours);
        // Catches behaviours enabled since BeginFrame, for example in a fixed step, so that they
        // take part in this frame's update. Those enabled during the updates themselves have to
        // wait.
        FlushStarts();
        RunList<&Behaviour::Update, &Behaviour::noUpdate_>(UpdateList);
    }
    RunSystems<&WorldSystem::Update>(systems_, System<FrameProfile>());
}

void World::LateUpdate() {
    {
        FrameProfile::Scope scope(System<FrameProfile>(), FrameProfile::kBehaviours);
        RunList<&Behaviour::LateUpdate, &Behaviour::noLateUpdate_>(LateList);
    }
    RunSystems<&WorldSystem::LateUpdate>(systems_, System<FrameProfile>());
}

void World::EndFrame() {
    // Systems finish their frame while the objects queued for destruction still exist.
    RunSystems<&WorldSystem::EndFrame>(systems_, System<FrameProfile>());
    // Destroy calls made by destroy callbacks join this same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        // An object may be gone already, for example destroyed along with its parent earlier in
        // this loop; its id then resolves to null.
        if (Object* object = Resolve(destroyQueue_[i])) DestroyImmediate(object);
    }
    destroyQueue_.clear();
}

void World::AddSystem(WorldSystem& system) {
    // Systems run in the order they were added, and adding one twice has no effect.
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void World::RemoveSystem(WorldSystem& system) { std::erase(systems_, &system); }

void* World::FindSystemSlot(const void* key) const {
    for (const auto& [k, system] : systemSlots_) {
        if (k == key) return system;
    }
    return nullptr;
}

void World::SetSystemSlot(const void* key, void* system) {
    for (auto& slot : systemSlots_) {
        if (slot.first == key) {
            // Clearing a system keeps its slot with a null value, which FindSystemSlot reports
            // just like a missing key.
            slot.second = system;
            return;
        }
    }
    if (system) systemSlots_.emplace_back(key, system);
}

void World::Broadcast(void (*deliver)(Behaviour&, bool), bool value) {
    // The receivers are fixed before the first delivery. Behaviours destroyed by an earlier
    // callback are skipped, and ones created by it are not told.
    std::vector<ObjectId> ids;
    ForEachObject(
        [&](GameObject& go) {
            for (const auto& c : go.components_) {
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled_) ids.push_back(b->Id());
            }
        },
        false);
    for (const ObjectId id : ids) {
        if (auto* b = static_cast<Behaviour*>(Resolve(id))) deliver(*b, value);
    }
}

// ---- destruction ----------------------------------------------------------

void World::Destroy(Object* target) {
    // destroyPending_ keeps a target from being queued twice. DestroyObject sets it on the whole
    // subtree, so destroy calls made from OnDestroy for objects already going are ignored as well.
    if (!target || target->destroyPending_ || Resolve(target->Id()) != target) return;
    if (dynamic_cast<Transform*>(target)) {
        Log::Error("A transform cannot be destroyed; destroy its game object instead");
        return;
    }
    target->destroyPending_ = true;
    destroyQueue_.push_back(target->Id());
}

void World::DestroyImmediate(Object* target) {
    // Unlike Destroy this does not look at destroyPending_, because EndFrame passes in targets
    // that have it set.
    if (!target || Resolve(target->Id()) != target) return;
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        DestroyObject(*object);
    } else if (dynamic_cast<Transform*>(target)) {
        Log::Error("A transform cannot be destroyed; destroy its game object instead");
    } else {
        DestroyComponent(static_cast<Component&>(*target));
    }
}

void World::DestroyObject(GameObject& object) {
    const ObjectId rootId = object.Id();
    if (object.activeInHierarchy_) DeactivateTree(object);
    // An OnDisable call may itself have destroyed the object. Only its address is compared, so
    // nothing freed is read.
    if (Resolve(rootId) != &object) return;

    // Destroy calls for the whole subtree, then the memory; the lists are the walk's kept scratch.
    const ScratchLease lease(*this);
    auto& [doomed, stack, componentIds] = *lease;
    stack.push_back(&object);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->destroyPending_ = true;
        // Ids again, gathered for the whole subtree before the first OnDestroy.
        for (const auto& c : go->components_) componentIds.push_back(c->Id());
        const Transform& t = go->transform();
        for (int i = 0; i < t.ChildCount(); ++i) stack.push_back(&t.GetChild(i)->gameObject());
    }
    for (const ObjectId id : componentIds) {
        auto* behaviour = dynamic_cast<Behaviour*>(Resolve(id));
        if (!behaviour) continue;
        Routines().StopAll(id.Packed());
        // Only behaviours that had their Awake get an OnDestroy, but routines and subscriptions
        // are dropped for the others too.
        if (behaviour->awake_) behaviour->OnDestroy();
        behaviour->subscriptions_.clear();
    }
    if (Resolve(rootId) != &object) return;

    // Only the top of the subtree needs unlinking; the links inside it vanish together with its
    // objects.
    if (Transform* parent = object.transform().Parent()) {
        parent->RemoveChild(&object.transform());
    } else if (SceneRecord* record = Record(object.scene_)) {
        std::erase(record->roots, &object);
    }

    // Collect again: destroy callbacks may have added children.
    stack.clear();
    stack.push_back(&object);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        doomed.push_back(go);
        const Transform& t = go->transform();
        for (int i = 0; i < t.ChildCount(); ++i) stack.push_back(&t.GetChild(i)->gameObject());
    }
    for (GameObject* go : doomed) {
        for (const auto& c : go->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                // Deactivation has normally emptied these already, but a destroy callback may have
                // enabled a behaviour again, and a list must not keep a pointer to freed memory.
                for (int list = 0; list < 3; ++list) RemoveFromList(static_cast<List>(list), *b);
            }
            // Called before Unregister, so the component's id still resolves while it detaches.
            c->OnDetached();
            Unregister(*c);
        }
    }
    // Free children before parents so that no transform points at freed memory.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        GameObject* go = *it;
        const std::uint32_t slot = go->Id().slot;
        Unregister(*go);
        // The slot is on the free list by now, so its entry is emptied first; the object itself is
        // freed when this local goes out of scope.
        std::unique_ptr<GameObject> owned = std::move(entries_[slot].owned);
    }
}

void World::DestroyComponent(Component& component) {
    GameObject& owner = *component.gameObject_;
    // Kept aside because either callback below may destroy the component, after which only the id
    // can tell whether it still exists.
    const ObjectId id = component.Id();
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        Routines().StopAll(id.Packed());
        if (behaviour->enableCalled_) Disable(*behaviour);
        if (Resolve(id) != &component) return;
        if (behaviour->awake_) behaviour->OnDestroy();
        if (Resolve(id) != &component) return;
        behaviour->subscriptions_.clear();
        // OnDestroy may have enabled the behaviour again after the Disable above, so the lists are
        // cleared once more.
        for (int list = 0; list < 3; ++list) RemoveFromList(static_cast<List>(list), *behaviour);
    } else if (component.activated_) {
        component.activated_ = false;
        component.OnDeactivated();
    }
    component.OnDetached();
    Unregister(component);
    auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != owner.components_.end()) {
        // Takes ownership out of the list first, so the component is freed only after the list and
        // both counters are up to date.
        std::unique_ptr<Component> doomed = std::move(*it);
        owner.components_.erase(it);
        ++owner.componentsVersion_;
        ++componentChanges_;
    }
}

// ---- instantiate ----------------------------------------------------------

namespace {

using CopyIds = std::vector<std::pair<std::uint64_t, ObjectId>>;

// Needs the pairs sorted by source id, which CloneTree does once the tree is complete. Null means
// that the source is not part of the cloned tree.
const ObjectId* CopyOf(const CopyIds& ids, std::uint64_t source) {
    const auto it =
        std::lower_bound(ids.begin(), ids.end(), source,
                         [](const std::pair<std::uint64_t, ObjectId>& e, std::uint64_t k) { return e.first < k; });
    return it != ids.end() && it->first == source ? &it->second : nullptr;
}

void RemapValue(const TypeDesc& type, void* value, const CopyIds& idMap);

void RemapFields(const std::vector<FieldDesc>& fields, void* owner, const CopyIds& idMap) {
    for (const FieldDesc& field : fields) RemapValue(*field.type, field.access(owner), idMap);
}

void RemapValue(const TypeDesc& type, void* value, const CopyIds& idMap) {
    switch (type.kind) {
        case FieldKind::ObjectRef: {
            ObjectId* id = type.refId(value);
            // References to objects outside the cloned tree stay as they are: a copied door points
            // to its own copied hinge but still to the same player.
            if (const ObjectId* copy = CopyOf(idMap, id->Packed())) *id = *copy;
            break;
        }
        case FieldKind::CallbackList: {
            for (CallbackList::Call& call : static_cast<CallbackList*>(value)->calls) {
                if (const ObjectId* copy = CopyOf(idMap, call.target.Packed())) call.target = *copy;
            }
            break;
        }
        case FieldKind::Array: {
            const std::size_t n = type.count(value);
            // Recurses through the element type, so references inside arrays of structs are
            // reached too.
            for (std::size_t i = 0; i < n; ++i) RemapValue(*type.element, type.at(value, i), idMap);
            break;
        }
        case FieldKind::Struct:
            RemapFields(*type.fields, value, idMap);
            break;
        // Plain values were already copied by CloneOne and hold nothing to redirect.
        default:
            break;
    }
}

}  // namespace

GameObject* World::CloneTree(const GameObject& source, Scene scene, Transform* parent, CopyScratch& scratch) {
    // Depth first in child order, as a recursion would, but on a stack of our own:
    // a template may be tens of thousands deep.
    GameObject* top = nullptr;
    auto& stack = scratch.clones;
    stack.clear();
    stack.emplace_back(&source, parent);
    while (!stack.empty()) {
        const auto [from, into] = stack.back();
        stack.pop_back();
        GameObject* copy = CloneOne(*from, scene, into, scratch.ids);
        if (!top) top = copy;
        const Transform& st = from->transform();
        // Pushed last to first so that the first child is cloned first. CreateDormant appends to
        // the parent, so the copies keep the order of the originals.
        for (int i = st.ChildCount(); i-- > 0;) stack.emplace_back(&st.GetChild(i)->gameObject(), &copy->transform());
    }
    // Sorted once here and not kept sorted while cloning; CopyOf searches by bisection and depends
    // on it.
    std::sort(scratch.ids.begin(), scratch.ids.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return top;
}

GameObject* World::CloneOne(const GameObject& source, Scene scene, Transform* parent, CopyIds& idMap) {
    GameObject* copy = CreateDormant(source.name_, scene, parent, source.activeSelf_, source.components_.size());
    copy->tag_ = source.tag_;
    copy->layer_ = source.layer_;
    const Transform& st = source.transform();
    Transform& ct = copy->transform();
    ct.localPosition_ = st.localPosition_;
    ct.localRotation_ = st.localRotation_;
    ct.localScale_ = st.localScale_;
    ct.children_.reserve(st.children_.size());
    ct.MarkDirty();
    // The object and its transform have separate ids, and a field may refer to either, so both are
    // recorded.
    idMap.emplace_back(source.Id().Packed(), copy->Id());
    idMap.emplace_back(st.Id().Packed(), ct.Id());
    for (std::size_t i = 1; i < source.components_.size(); ++i) {
        Component& original = *source.components_[i];
        const ClassInfo* info = ClassRegistry::Of(original);
        // The component is left out of the copy. It gets no entry in the map either, so references
        // to it keep pointing at the original.
        if (!info || !info->createComponent) {
            Log::Error("Cannot copy a component of an unregistered class on \"" + source.name_ + "\"");
            continue;
        }
        std::unique_ptr<Component> made = info->createComponent();
        Component* c = made.get();
        c->gameObject_ = copy;
        // The same steps as in AddComponent, except that nothing is woken: the fields are not
        // filled in yet.
        Register(*c);
        copy->components_.push_back(std::move(made));
        ++copy->componentsVersion_;
        ++componentChanges_;
        c->OnAttached();
        void* to = info->fromObject(c);
        void* from = info->fromObject(&original);
        // At this point copied references still name the source's objects; RemapReferences
        // redirects them later.
        for (const FieldDesc& field : info->fields) field.type->copy(field.access(to), field.access(from));
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->enabled_ = static_cast<Behaviour&>(original).enabled_;
        idMap.emplace_back(original.Id().Packed(), c->Id());
    }
    return copy;
}

// A separate pass after cloning, because a field may refer to an object that is cloned later than
// its own.
void World::RemapReferences(GameObject& root, CopyScratch& scratch) {
    auto& stack = scratch.remaps;
    stack.clear();
    stack.push_back(&root);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (const auto& c : go->components_) {
            const ClassInfo* info = ClassRegistry::Of(*c);
            if (info) RemapFields(info->fields, info->fromObject(c.get()), scratch.ids);
        }
        const Transform& t = go->transform();
        for (int i = 0; i < t.ChildCount(); ++i) stack.push_back(&t.GetChild(i)->gameObject());
    }
}

GameObject* World::FinishInstantiate(GameObject* copy, Transform* parent) {
    // The same test as in SetActive. If it fails, the copy stays dormant until its parent or scene
    // becomes active.
    const bool above = parent ? parent->gameObject().activeInHierarchy_ : SceneLive(copy->scene_);
    if (copy->activeSelf_ && above) ActivateTree(*copy);
    return copy;
}

template <class Place>
GameObject* World::InstantiateWith(const GameObject& original, Transform* parent, const Place& place) {
    CopyScratch own;
    const bool nested = copyScratchBusy_;
    // Code called while copying may instantiate something itself. The inner call then uses its own
    // lists, since clearing the shared ones would lose the outer call's id map.
    CopyScratch& scratch = nested ? own : copyScratch_;
    copyScratchBusy_ = true;
    scratch.ids.clear();
    const Scene scene = parent ? parent->gameObject().scene_ : DefaultScene();
    GameObject* copy = CloneTree(original, scene, parent, scratch);
    copy->name_ += "(Clone)";
    // Placement and remapping both come before activation, so Awake finds the final pose and
    // references to the copies.
    place(*copy);
    RemapReferences(*copy, scratch);
    // Released before activation: awake calls that instantiate further objects can use the shared
    // lists again, unless this call was nested itself.
    copyScratchBusy_ = nested;
    return FinishInstantiate(copy, parent);
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return InstantiateWith(original, parent, [&](GameObject& copy) {
        // Without a parent the flag has no effect, and the copy keeps the original's local pose as
        // its world pose. Scale is not adjusted in either case.
        if (parent && worldPositionStays)
            copy.transform().SetPositionAndRotation(original.transform().Position(), original.transform().Rotation());
    });
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return InstantiateWith(original, parent,
                           [&](GameObject& copy) { copy.transform().SetPositionAndRotation(position, rotation); });
}

GameObject* World::Instantiate(const Template& original, Transform* parent) {
    GameObject* root = original.Root();
    // Callers have to expect null here, as a template may hold no objects.
    if (!root) {
        Log::Error("Cannot instantiate template \"" + original.Path() + "\": it has no objects");
        return nullptr;
    }
    // Passes false so that the template's pose is taken relative to the new parent.
    return Instantiate(*root, parent, false);
}

GameObject* World::Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    GameObject* root = original.Root();
    if (!root) {
        Log::Error("Cannot instantiate template \"" + original.Path() + "\": it has no objects");
        return nullptr;
    }
    return Instantiate(*root, position, rotation, parent);
}

}  // namespace engine
