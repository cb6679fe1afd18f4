// What the renderer draws comes from the registry its world keeps: members
// join when they become active (lights and cameras: also enabled) and leave
// when they stop being so or are destroyed; worlds never see each other's.
#include <functional>
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/graphics/LODGroup.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

// One row for each component type, so that a single test body can run the same steps on all of
// them.
struct Kind {
    const char* name;
    // Returns the base pointer so that every type fits the same signature; the test casts it back
    // where it needs more.
    std::function<Component*(GameObject&)> add;
    std::function<std::size_t(RenderRegistry&)> count;
    bool followsEnabled;  // a behaviour: leaves while disabled
};

// The first two rows are listed whenever their object is active; the last two must also be
// enabled, which the flag tells the test.
const Kind kinds[] = {
    {"MeshRenderer", [](GameObject& go) { return go.AddComponent<MeshRenderer>(); },
     [](RenderRegistry& r) { return r.meshRenderers.Count(); }, false},
    {"LODGroup", [](GameObject& go) { return go.AddComponent<LODGroup>(); },
     [](RenderRegistry& r) { return r.lodGroups.Count(); }, false},
    {"Light", [](GameObject& go) { return go.AddComponent<Light>(); },
     [](RenderRegistry& r) { return r.lights.Count(); }, true},
    {"Camera", [](GameObject& go) { return go.AddComponent<Camera>(); },
     [](RenderRegistry& r) { return r.cameras.Count(); }, true},
};

TEST(RenderRegistry, MembershipFollowsActivationEnablingAndDestruction) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // A new world for each kind, so every count starts from nothing.
        World world;
        GameObject* go = world.CreateObject("Thing");
        Component* member = kind.add(*go);
        RenderRegistry& registry = RenderRegistry::Of(world);
        EXPECT_EQ(kind.count(registry), 1u);

        go->SetActive(false);
        EXPECT_EQ(kind.count(registry), 0u);
        go->SetActive(true);
        EXPECT_EQ(kind.count(registry), 1u);

        if (kind.followsEnabled) {
            // The cast is not checked at run time: a row flagged `followsEnabled` must add a type
            // derived from Behaviour.
            auto& behaviour = static_cast<Behaviour&>(*member);
            behaviour.SetEnabled(false);
            EXPECT_EQ(kind.count(registry), 0u);
            // Activation and enabling are both needed. Enabling while the object is off must not
            // list the member, and switching the object on afterwards must list it once, not
            // twice.
            go->SetActive(false);
            behaviour.SetEnabled(true);
            EXPECT_EQ(kind.count(registry), 0u) << "enabled on an inactive object";
            go->SetActive(true);
            EXPECT_EQ(kind.count(registry), 1u);
        }

        // Under an inactive parent a new member waits until the parent comes on.
        GameObject* parent = world.CreateObject("Parent");
        // Switched off before the child joins it, so the child's member is added under a parent
        // that is already inactive; the count stays at the 1 of `go`.
        parent->SetActive(false);
        GameObject* child = world.CreateObject("Child");
        child->transform().SetParent(&parent->transform());
        kind.add(*child);
        EXPECT_EQ(kind.count(registry), 1u);
        parent->SetActive(true);
        EXPECT_EQ(kind.count(registry), 2u);

        world.Destroy(go);
        // Destroy is checked after a tick has run, whereas DestroyImmediate below must show in the
        // count at once.
        world.Tick(1.0 / 60.0);
        EXPECT_EQ(kind.count(registry), 1u);
        // Only the parent is named, yet the count falls to 0: the child and its member go with it.
        world.DestroyImmediate(parent);
        EXPECT_EQ(kind.count(registry), 0u);
    }
}

TEST(RenderRegistry, EachWorldListsOnlyItsOwnAndTheMainCameraIsTheCurrentWorlds) {
    World a;
    GameObject* inA = a.CreateObject("Main");
    // Both worlds get a camera with this same tag, so only the current world can decide which one
    // Camera::main() returns.
    inA->SetTag("MainCamera");
    Camera* cameraA = inA->AddComponent<Camera>();
    inA->AddComponent<MeshRenderer>();

    World b;  // current from here on
    EXPECT_EQ(Camera::main(), nullptr);
    // Has to come before anything is added to b, and asks through Find, which can answer that
    // there is no registry.
    EXPECT_EQ(RenderRegistry::Find(b), nullptr) << "nothing of b joined yet";
    GameObject* inB = b.CreateObject("Main");
    inB->SetTag("MainCamera");
    Camera* cameraB = inB->AddComponent<Camera>();

    EXPECT_EQ(Camera::main(), cameraB);
    // a is no longer current, but its lists still hold what joined it.
    EXPECT_EQ(RenderRegistry::Of(a).cameras.Count(), 1u);
    EXPECT_EQ(RenderRegistry::Of(a).meshRenderers.Count(), 1u);
    EXPECT_EQ(RenderRegistry::Of(b).cameras.Count(), 1u);
    EXPECT_EQ(RenderRegistry::Of(b).meshRenderers.Count(), 0u);
    // Nothing is added or removed here; switching the current world alone changes the answer.
    a.MakeCurrent();
    EXPECT_EQ(Camera::main(), cameraA);
    cameraA->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr) << "a disabled camera is not the main one";
}

}  // namespace
}  // namespace engine::test
