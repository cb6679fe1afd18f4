/*
 * Checks that Instantiate makes a working copy of an object tree. Target and Wiring list their
 * fields and methods in Describe and are registered by name, which lets the engine reach their
 * members without knowing the types. The tests build an original, copy it, and then look at where
 * the copy's references lead and which lifecycle calls it received. References into the copied
 * tree must lead to the copy's own parts, and those leading out of it must stay as they were.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

struct Target final : Behaviour {
    // The names given here are the ones that lookups use, as in FindMethod("Add") below; a saved
    // call refers to its method by such a name.
    static void Describe(Fields<Target>& f) {
        f("value", &Target::value);
        f.Method("Bump", &Target::Bump);
        f.Method("Add", &Target::Add);
    }
    int value = 0;
    void Bump() { ++value; }
    void Add(int n) { value += n; }
};

struct Wiring final : Behaviour {
    static void Describe(Fields<Wiring>& f) {
        f("inside", &Wiring::inside);
        f("outside", &Wiring::outside);
        f("child", &Wiring::child);
        f("many", &Wiring::many);
        f("onPoke", &Wiring::onPoke);
        f("speed", &Wiring::speed);
    }
    // One field for each kind of reference a copy has to deal with: to a component, an object and
    // a transform, in a vector, and inside a callback's target.
    Ref<Target> inside;
    Ref<GameObject> outside;
    Ref<Transform> child;
    std::vector<Ref<Target>> many;
    CallbackList onPoke;
    float speed = 1;
};

class InstantiateTest : public WorldTest {
protected:
    // Runs again for each test, as the fixture is built anew, so registering a class a second time
    // under its name must do no harm.
    InstantiateTest() {
        ClassRegistry::Register<Target>("Target");
        ClassRegistry::Register<Wiring>("Wiring");
    }
};

TEST_F(InstantiateTest, CopyPointsIntoItselfAndKeepsOutsideReferences) {
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    GameObject* root = GameObject::Create("Root");
    GameObject* kid = GameObject::Create("Kid");
    kid->transform().SetParent(&root->transform());
    kid->transform().SetLocalPosition({1, 2, 3});
    auto* target = kid->AddComponent<Target>();
    auto* wiring = root->AddComponent<Wiring>();
    wiring->inside = target;
    wiring->outside = elsewhere;
    wiring->child = &kid->transform();
    wiring->many = {target, nullptr};
    wiring->speed = 7;
    // Built by hand: the target is held by id, the method both by name and as the resolved entry,
    // and the argument is the integer 5.
    CallbackList::Call call;
    call.target = target->Id();
    call.method = "Add";
    call.argument.kind = ArgumentKind::Int;
    call.argument.intValue = 5;
    call.resolved = ClassRegistry::Find("Target")->FindMethod("Add");
    wiring->onPoke.calls.push_back(call);

    GameObject* copy = world.Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Root(Clone)");
    auto* w = copy->GetComponent<Wiring>();
    ASSERT_NE(w, nullptr);
    Transform* copyKid = copy->transform().Find("Kid");
    ASSERT_NE(copyKid, nullptr);
    auto* copyTarget = copyKid->GetComponent<Target>();
    EXPECT_EQ(w->inside.Get(), copyTarget);
    // The original's target is still alive, so a reference copied unchanged would also look valid;
    // the two have to be told apart.
    EXPECT_NE(w->inside.Get(), target);
    EXPECT_EQ(w->child.Get(), copyKid);
    EXPECT_EQ(w->outside.Get(), elsewhere);
    ASSERT_EQ(w->many.size(), 2u);
    EXPECT_EQ(w->many[0].Get(), copyTarget);
    // An empty reference keeps its position in the vector and stays empty.
    EXPECT_FALSE(w->many[1]);
    EXPECT_FLOAT_EQ(w->speed, 7);
    EXPECT_EQ(copyKid->LocalPosition(), Vector3(1, 2, 3));

    // The call's target id must have been redirected as well: 5 is added to the copy's target, and
    // the original's stays at 0.
    w->onPoke.Invoke();
    EXPECT_EQ(copyTarget->value, 5);
    EXPECT_EQ(target->value, 0);
}

TEST_F(InstantiateTest, TemplateStaysAsleepAndEachCopyWakes) {
    const Scene store = world.TemplateScene();
    GameObject* root = world.CreateDormant("Coin", store, nullptr, true);
    // Both calls go through the world and leave the object asleep: a whole frame later the
    // recorder has still logged nothing.
    world.AddComponent(*root, std::make_unique<Recorder>());
    Template coin(root);
    Frames(1);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(GameObject::Find("Coin"), nullptr);  // templates are not in the loaded scenes

    GameObject* a = world.Instantiate(coin, Vector3(5, 0, 0), Quaternion::identity());
    GameObject* b = world.Instantiate(coin);
    // No frame has run since the copies were made, so waking happens inside Instantiate, and the
    // first copy is fully awake before the second begins.
    EXPECT_EQ(Take(),
              (Lines{"Coin(Clone):Awake", "Coin(Clone):OnEnable", "Coin(Clone):Awake", "Coin(Clone):OnEnable"}));
    EXPECT_NE(a->GetComponent<Recorder>(), b->GetComponent<Recorder>());
    EXPECT_EQ(a->transform().Position(), Vector3(5, 0, 0));
}

TEST_F(InstantiateTest, InactiveOriginalGivesInactiveCopyUnderParent) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* original = GameObject::Create("Sleeper");
    original->AddComponent<Recorder>();
    original->SetActive(false);
    Take();
    // The original had been awake before it was switched off, but the copy has not: it inherits
    // the inactive state, and its own Awake waits for its first activation.
    GameObject* copy = world.Instantiate(*original, &holder->transform());
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->transform().Parent(), &holder->transform());
    EXPECT_TRUE(Take().empty());
    copy->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"Sleeper(Clone):Awake", "Sleeper(Clone):OnEnable"}));
}

}  // namespace
}  // namespace engine::test
