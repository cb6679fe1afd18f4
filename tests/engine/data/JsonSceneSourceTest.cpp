/*
 * Loads scenes from JSON files through JsonSceneSource and checks what ends up in the World. The
 * fixture registers the classes, gives the World a source and keeps an AssetDatabase beside it, so
 * scene files can refer to settings and templates. A load reads the file into a SceneContent,
 * which builds objects into a scene; one test does these steps by hand to build the same content
 * twice. The failure tests check the message and that no objects or scenes remain.
 */
#include <gtest/gtest.h>
#include <optional>

#include "DataTestSupport.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

// Gives the first root with that name, or null; children are not searched.
GameObject* RootNamed(Scene scene, const std::string& name) {
    std::vector<GameObject*> roots;
    scene.GetRootGameObjects(roots);
    for (GameObject* root : roots) {
        if (root->Name() == name) return root;
    }
    return nullptr;
}

class JsonSceneSourceTest : public ::testing::Test {
protected:
    // The members below are already built when this body runs, so the World is there to take the
    // source. Registration has to come before the first load, because a file naming an
    // unregistered class is refused.
    JsonSceneSourceTest() {
        RegisterTestClasses();
        world.Scenes().SetSource(std::make_unique<JsonSceneSource>(TestData()));
    }
    World world;
    // Declared after the World it refers to, so it is built later and destroyed earlier.
    AssetDatabase assets{world, TestData()};
};

TEST_F(JsonSceneSourceTest, LoadsHierarchyPosesAndReferences) {
    ASSERT_TRUE(world.Scenes().LoadScene("Hierarchy"));
    const Scene scene = world.Scenes().GetActiveScene();
    EXPECT_EQ(scene.Name(), "Hierarchy");
    // The index is the scene's place in the build list, counted from 0.
    EXPECT_EQ(scene.BuildIndex(), 0);

    std::vector<GameObject*> roots;
    scene.GetRootGameObjects(roots);
    // An ASSERT, because the lines below index into the list. They also rely on the order of the
    // roots, Car and then Flag.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->Name(), "Car");
    EXPECT_EQ(roots[1]->Name(), "Flag");
    GameObject& car = *roots[0];
    EXPECT_EQ(car.Tag(), "Player");
    EXPECT_EQ(car.Layer(), 8);
    ASSERT_EQ(car.transform().ChildCount(), 2);
    GameObject& wheel = car.transform().GetChild(0)->gameObject();
    GameObject& spare = car.transform().GetChild(1)->gameObject();
    EXPECT_EQ(wheel.Name(), "Wheel");
    EXPECT_EQ(spare.Name(), "Spare");
    // This is the world position, so it takes in the car's own pose, including its scale of 2. The
    // rotation on the next line is local and does not.
    EXPECT_EQ(wheel.transform().Position(), Vector3(12, 0, 4));
    EXPECT_EQ(wheel.transform().LocalRotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(car.transform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(wheel.ActiveInHierarchy());
    // Being switched off is stored at two levels: here the spare's object is inactive itself, and
    // further down its Target component is disabled as well.
    EXPECT_FALSE(spare.ActiveSelf());

    auto* wheelTarget = wheel.GetComponent<Target>();
    auto* spareTarget = spare.GetComponent<Target>();
    ASSERT_NE(wheelTarget, nullptr);
    ASSERT_NE(spareTarget, nullptr);
    EXPECT_EQ(wheelTarget->label, "front");
    // Awake sets this flag, so it shows that the scene was activated and not merely built.
    EXPECT_TRUE(wheelTarget->awoke);
    EXPECT_FALSE(spareTarget->Enabled());

    auto* e = car.GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    GameObject* flag = roots[1];
    // The file refers to things by id, and these are now pointers to the live objects. The three
    // fields take a component, an object and a Transform, and the first and last both lead to the
    // wheel.
    EXPECT_EQ(e->target.Get(), wheelTarget);
    EXPECT_EQ(e->other.Get(), flag);
    EXPECT_EQ(e->pivot.Get(), &wheel.transform());
    ASSERT_EQ(e->targets.size(), 3u);
    EXPECT_EQ(e->targets[1].Get(), spareTarget);
    // An empty entry keeps its slot, so the list still has three items and later ones would not
    // shift.
    EXPECT_EQ(e->targets[2].Get(), nullptr);
    ASSERT_TRUE(e->tips);
    EXPECT_EQ(e->tips->tips.size(), 2u);
    ASSERT_TRUE(e->spawn);
    EXPECT_EQ(e->spawn->Root()->Name(), "Pickup");

    // One Invoke runs all the wired calls, on three kinds of target: the wheel's Target ends with
    // a total of 5, the Flag object is switched off, and the settings asset counts one call.
    e->onFire.Invoke();
    EXPECT_EQ(wheelTarget->total, 5);
    EXPECT_FALSE(flag->ActiveSelf());
    EXPECT_EQ(e->tips->counted, 1);
}

TEST_F(JsonSceneSourceTest, TwoLoadsOfOneSceneAreIndependent) {
    auto source = std::make_unique<JsonSceneSource>(TestData());
    std::string error;
    // Read parses the file once and touches no scene. The content it returns is then built twice,
    // so the first Build must not use it up or leave its own objects in it.
    std::unique_ptr<SceneContent> content = source->Read("Hierarchy", error);
    ASSERT_NE(content, nullptr) << error;
    // Both scenes are made by hand, and -1 means they have no place in the build list.
    const Scene first = world.CreateScene("First", -1, SceneRole::Normal);
    const Scene second = world.CreateScene("Second", -1, SceneRole::Normal);
    ASSERT_TRUE(content->Build(world, first, error)) << error;
    ASSERT_TRUE(content->Build(world, second, error)) << error;

    GameObject* carA = RootNamed(first, "Car");
    GameObject* carB = RootNamed(second, "Car");
    ASSERT_TRUE(carA && carB);
    EXPECT_NE(carA, carB);
    EXPECT_FALSE(carA->ActiveInHierarchy()) << "built objects sleep until their scene is activated";
    auto* a = carA->GetComponent<Everything>();
    auto* b = carB->GetComponent<Everything>();
    // Each car must point at the wheel below itself. If ids were resolved once and shared, the
    // second car would point into the first scene.
    EXPECT_EQ(a->target.Get(), carA->transform().GetChild(0)->GetComponent<Target>());
    EXPECT_EQ(b->target.Get(), carB->transform().GetChild(0)->GetComponent<Target>());
    EXPECT_EQ(a->other.Get(), RootNamed(first, "Flag"));
    EXPECT_EQ(b->other.Get(), RootNamed(second, "Flag"));
    EXPECT_EQ(a->tips.Get(), b->tips.Get()) << "assets are shared";
}

TEST_F(JsonSceneSourceTest, BuildListGivesIndicesAndNames) {
    const JsonSceneSource source(TestData());
    EXPECT_EQ(source.BuildIndexOf("Hierarchy"), 0);
    // An unknown name gives -1 and an index past the end gives an empty string, so neither counts
    // as a failure of the call.
    EXPECT_EQ(source.BuildIndexOf("Nowhere"), -1);
    EXPECT_EQ(source.NameOfBuildIndex(0), "Hierarchy");
    EXPECT_EQ(source.NameOfBuildIndex(1), "");

    TempDir dir;
    // "Startup" stands at 0 and again at 2, and the message names the second place, counted from
    // 0. The whole list is dropped, not just the repeated entry, so "Base" is lost too.
    dir.Write("scenes/BuildList.json", R"({"scenes": ["Startup", "Base", "Startup"]})");
    // The capture starts before the source is made, so a message logged while the list is read is
    // caught too.
    LogCapture log;
    const JsonSceneSource damaged(dir.Path());
    EXPECT_TRUE(damaged.BuildList().empty());
    EXPECT_TRUE(log.Contains(R"(scenes/BuildList.json: scene 2: "Startup" is listed twice)", LogLevel::Error));
}

TEST(JsonSceneSourceFailures, ADamagedFileFailsWithFileAndEntryAndLeavesNothing) {
    RegisterTestClasses();
    struct Case {
        std::optional<std::string> text;  // none: no file at all
        const char* message;
    };
    // 200 levels against the limit of 128. In the scene the brackets sit inside a field's value,
    // which shows that the limit counts nesting anywhere in the file.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // Several cases put a sound Target before or around the fault, so something could be left
    // behind if building began too early. In the cut-off file the text is 35 characters long, so
    // the parser reports column 36, just past its end. In the cycle case object 1 hangs below the
    // loop without being part of it, and the message names object 2, the first one inside: 2 -> 3
    // -> 2. A misspelled name, "lable" or "actve", is an error and not ignored.
    const Case cases[] = {
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"id": 2, "type": "Target"}, {"id": 3}]}]})",
         R"(object 1 "A", component 3: missing "type")"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"id": 2, "type": "Target", "fields": {"label": 5}}]}]})",
         R"(object 1 "A", component "Target", field "label": expected a string (got an integer))"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"id": 2, "type": "Target"},
                                                                 {"id": 3, "type": "Everything", "fields": {"target": 9}}]}]})",
         R"(object 1 "A", component "Everything", field "target": no object or component has id 9 in this file)"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"id": 2, "type": "Rocket"}]}]})",
         R"(object 1 "A", component "Rocket": unknown component type "Rocket")"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"id": 2, "type": "Transform"}]}]})",
         R"(object 1 "A", component "Transform": every object has its Transform already)"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"id": 2, "type": "Target"},
            {"id": 3, "type": "Everything", "fields": {"onFire": [{"target": 2, "method": "Explode"}]}}]}]})",
         R"(object 1 "A", component "Everything", field "onFire"[0]: unknown method "Explode" on a "Target" component)"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"id": 2, "type": "Target"},
            {"id": 3, "type": "Everything", "fields": {"target": 1}}]}]})",
         R"(object 1 "A", component "Everything", field "target": id 1 is the object "A", which this reference does not take)"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"id": 2, "type": "Target", "fields": {"lable": "x"}}]}]})",
         R"(object 1 "A", component "Target", field "lable": unknown field)"},
        {R"({"objects": [{"id": 1, "name": "A",)", R"(scenes/Bad.json: parse error at line 1, column 36)"},
        {R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})", R"(object 1 "B": id 1 is used twice)"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"id": 1, "type": "Target"}]}]})",
         R"(object 1 "A", component "Target": id 1 is used twice)"},
        {R"({"objects": [{"id": 1, "name": "A", "parent": 2}, {"id": 2, "name": "B", "parent": 3},
                         {"id": 3, "name": "C", "parent": 2}, {"id": 4, "name": "D"}]})",
         R"(object 2 "B": parent cycle 2 -> 3 -> 2)"},
        {R"({"objects": [{"id": 1, "name": "A", "parent": 8}]})",
         R"(object 1 "A": parent 8 names no object in this file)"},
        {R"({"objects": [{"id": 1, "name": "A", "parent": 1}]})", R"(object 1 "A": is its own parent)"},
        {R"({"objects": [{"id": 1, "name": "A", "position": [0, "up", 0]}]})",
         R"(object 1 "A", position: expected [x, y, z], item 1 is not a float (got a string))"},
        {R"({"objects": [{"id": 1, "name": "A", "actve": false}]})", R"(object 1 "A", actve: unknown member)"},
        {R"({"objects": [{"id": 0, "name": "A"}]})", R"(object #0: "id" must be a positive integer)"},
        {R"({"objects": [{"id": 4}]})", R"(object 4 "": missing "name")"},
        {R"({"objects": {}})", R"(scenes/Bad.json: expected "objects" to be an array)"},
        {R"([1, 2])", R"(scenes/Bad.json: expected an object with "objects")"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"id": 2, "type": "Target", "fields": {"label": )" +
             deep + "}}]}]}",
         R"(scenes/Bad.json: nested deeper than 128 levels)"},
        {"", R"(scenes/Bad.json: parse error at line 1, column 1)"},
        {std::nullopt, R"(scenes/Bad.json: no such file)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // An empty text still writes a file, which fails as a parse error at column 1. Only the
        // case with no text leaves the file out and gets "no such file".
        if (c.text) dir.Write("scenes/Bad.json", *c.text);
        World world;
        AssetDatabase assets(world, dir.Path());
        world.Scenes().SetSource(std::make_unique<JsonSceneSource>(dir.Path()));
        LogCapture log;
        EXPECT_FALSE(world.Scenes().LoadScene("Bad")) << c.message;
        EXPECT_TRUE(log.Contains(c.message, LogLevel::Error))
            << c.message << "\n  got: " << (log.Lines().empty() ? "" : log.Lines()[0].text);
        // Many of the expected messages leave out the file name, so it is checked here for every
        // case.
        EXPECT_TRUE(log.Contains("scenes/Bad.json: ", LogLevel::Error));
        EXPECT_TRUE(world.LoadedScenes().empty());
        // The World is still alive at this point, so a count of 0 shows that the failed load
        // cleaned up after itself and not that the World's end did it.
        EXPECT_EQ(Target::Live(), 0) << c.message;
    }
}

TEST_F(JsonSceneSourceTest, AsyncLoadOfAMissingSceneFailsWithItsMessage) {
    LogCapture log;
    auto op = world.Scenes().LoadSceneAsync("Nowhere");
    // One frame is enough for the failure to show. The operation must end as done with its error
    // set, so that code waiting for it does not wait forever.
    world.Tick(FrameLoop::HeadlessFrameSeconds);
    EXPECT_TRUE(op->IsDone());
    EXPECT_NE(op->Error().find("scenes/Nowhere.json: no such file"), std::string::npos) << op->Error();
    EXPECT_TRUE(world.LoadedScenes().empty());
}

}  // namespace
}  // namespace engine::test
