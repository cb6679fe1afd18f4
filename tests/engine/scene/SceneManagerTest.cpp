/*
 * Checks loading, activating and unloading scenes through the scene manager. Scenes come from a
 * source in code that maps a name to a builder function, and each builder makes one sleeping
 * object with a Recorder. Asynchronous loads return an operation that moves forward as frames run,
 * while LoadScene has finished when it returns. The recorder's log and lookups by object name then
 * show what has woken, what survived and what is gone.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/runtime/LogCapture.h"
#include "engine/runtime/Waits.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

class SceneManagerTest : public WorldTest {
protected:
    SceneManagerTest() {
        auto source = std::make_unique<CodeSceneSource>();
        // The position in this list is the build index: Startup is 0 and Base is 1. Level has a
        // builder but no entry, so it loads by name and reports index -1.
        source->buildList = {"Startup", "Base"};
        auto one = [](const char* name) {
            // Captures the name by value, because the builder is called long after the outer
            // lambda has returned.
            return [name](World& w, Scene s) {
                GameObject* go = w.CreateDormant(name, s, nullptr, true);
                w.AddComponent(*go, std::make_unique<Recorder>());
            };
        };
        source->builders["Startup"] = one("Boot");
        source->builders["Base"] = one("Menu");
        source->builders["Level"] = one("Car");
        world.Scenes().SetSource(std::move(source));
    }
    SceneManager& scenes = world.Scenes();

    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (Scene s : world.LoadedScenes()) names.push_back(s.Name());
        return names;
    }
};

TEST_F(SceneManagerTest, ActivationHoldStopsProgressAtNineTenths) {
    auto op = scenes.LoadSceneAsync("Base", LoadSceneMode::Single);
    op->SetAllowSceneActivation(false);
    Frames(10);
    // While activation is held the load stops here, with none of the scene's objects to be found
    // or woken. Waiting for IsDone without lifting the hold would not end.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(GameObject::Find("Menu"), nullptr);
    EXPECT_TRUE(Take().empty());

    op->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(op->GetScene().BuildIndex(), 1);
    EXPECT_NE(GameObject::Find("Menu"), nullptr);
}

TEST_F(SceneManagerTest, NewSceneWakesAndStartsBeforeAWaitingRoutineResumes) {
    struct Loader final : Behaviour {
        Routine Load() {
            auto op = World::Current().Scenes().LoadSceneAsync("Level", LoadSceneMode::Additive);
            AsyncOperation* load = op.get();
            // The raw pointer stays valid through the wait because op, its owner, is a local kept
            // in the coroutine's frame.
            co_await WaitUntil{[load] { return load->IsDone(); }};
            Calls().push_back("loader:resumed");
        }
    };
    auto* loader = GameObject::Create("L")->AddComponent<Loader>();
    loader->StartRoutine(loader->Load());
    Frames(5);
    Lines calls = Take();
    // Whether a fixed step falls into these frames depends on the time gathered so far, so those
    // lines are dropped before comparing.
    std::erase(calls, "Car:FixedUpdate");
    const Lines expected{"Car:Awake", "Car:OnEnable", "Car:Start", "Car:Update", "loader:resumed"};
    ASSERT_GE(calls.size(), expected.size());
    // Later frames add more lines; the first five show the routine resuming after the new scene's
    // first Update.
    EXPECT_EQ(Lines(calls.begin(), calls.begin() + 5), expected);
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveAReplacingLoad) {
    ASSERT_TRUE(scenes.LoadScene("Startup"));
    GameObject* boot = GameObject::Find("Boot");
    ASSERT_NE(boot, nullptr);
    // Takes the object out of reach of the replacing load. What now holds it is not among the
    // loaded scenes, so Base is the only name listed afterwards.
    world.DontDestroyOnLoad(*boot);
    GameObject* temporary = GameObject::Create("Temporary");
    Ref<GameObject> temporaryRef = temporary;
    Take();

    auto op = scenes.LoadSceneAsync(1, LoadSceneMode::Single);
    Frames(4);
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(LoadedNames(), (Lines{"Base"}));
    EXPECT_EQ(GameObject::Find("Boot"), boot);
    // Created without being marked persistent, so it went with the scene that was replaced.
    EXPECT_FALSE(temporaryRef);
    const Lines calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Boot:OnDestroy"), 0);
}

TEST_F(SceneManagerTest, TwoInstancesOfOneSceneUnloadIndependently) {
    auto first = scenes.LoadSceneAsync("Level", LoadSceneMode::Additive);
    // Requested while the first load is still under way; each operation must end up with a scene
    // of its own, though the name is the same.
    auto second = scenes.LoadSceneAsync("Level", LoadSceneMode::Additive);
    Frames(8);
    ASSERT_TRUE(first->IsDone() && second->IsDone());
    EXPECT_NE(first->GetScene(), second->GetScene());
    std::vector<Recorder*> cars;
    world.FindObjectsOfType(cars);
    EXPECT_EQ(cars.size(), 2u);

    auto unload = scenes.UnloadSceneAsync(first->GetScene());
    Frames(1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(first->GetScene().IsValid());
    EXPECT_TRUE(second->GetScene().IsLoaded());
    // One of the pointers found earlier belongs to the unloaded scene, so the search has to be
    // made afresh.
    cars.clear();
    world.FindObjectsOfType(cars);
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]->gameObject().GetScene(), second->GetScene());
}

TEST_F(SceneManagerTest, MissingSceneFailsWithAMessageAndLoadsNothing) {
    LogCapture capture;
    auto op = scenes.LoadSceneAsync("Nowhere", LoadSceneMode::Additive);
    Frames(3);
    // A failed load also counts as done, so a routine waiting on IsDone does not hang; Failed
    // tells the two outcomes apart.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_TRUE(capture.Contains("Nowhere", LogLevel::Error));
    EXPECT_TRUE(LoadedNames().empty());
    EXPECT_FALSE(scenes.LoadScene("Nowhere"));
}

TEST_F(SceneManagerTest, ActiveSceneAndLookups) {
    ASSERT_TRUE(scenes.LoadScene("Base"));
    ASSERT_TRUE(scenes.LoadScene("Level", LoadSceneMode::Additive));
    // An additive load leaves the active scene as it was; it changes only through SetActiveScene
    // below, and new objects then go into Level.
    EXPECT_EQ(scenes.GetActiveScene().Name(), "Base");
    EXPECT_EQ(scenes.SceneCount(), 2);
    EXPECT_EQ(scenes.GetSceneAt(1).Name(), "Level");
    EXPECT_EQ(scenes.GetSceneByName("Level").BuildIndex(), -1);
    EXPECT_TRUE(scenes.SetActiveScene(scenes.GetSceneByName("Level")));
    EXPECT_EQ(GameObject::Create("New")->GetScene().Name(), "Level");
}

}  // namespace
}  // namespace engine::test
