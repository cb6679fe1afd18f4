/*
 * Checks how an AssetDatabase turns paths into shared assets, from JSON files in a temporary
 * folder or through registered loaders. Results are cached by path, failures included, until
 * Clear. Synchronous loads return null and fill an error string, while asynchronous ones answer
 * through a callback, on a ticked frame or at once when the asset is cached. Tests write small
 * files, load them and compare identity, call counts and exact messages.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/data/AssetDatabase.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

// An empty asset for the custom loaders, unrelated to TestTips so that a request for the wrong
// type can be tested.
class TestClip final : public Asset {};

class AssetDatabaseTest : public ::testing::Test {
protected:
    // The JSON files name their classes as strings, so the test classes are registered before any
    // test loads one.
    AssetDatabaseTest() { RegisterTestClasses(); }
    void Frame() { world.Tick(FrameLoop::HeadlessFrameSeconds); }
    TempDir dir;
    World world;
    // Declared last because it is built from world and dir; it is therefore also destroyed before
    // them.
    AssetDatabase assets{world, dir.Path()};
};

TEST_F(AssetDatabaseTest, SettingsAssetReadsItsFieldsThenOnLoadedOnce) {
    dir.Write("settings/Tips.json", R"({"type": "TestTips", "fields": {"tips": ["a", "b"], "weight": 2}})");
    std::string error;
    std::shared_ptr<TestTips> tips = assets.Load<TestTips>("settings/Tips", error);
    ASSERT_NE(tips, nullptr) << error;
    EXPECT_EQ(tips->tips, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(tips->weight, 2);
    EXPECT_EQ(tips->loadedCalls, 1);
    EXPECT_EQ(tips->Path(), "settings/Tips");
    // The path with its extension must reach the same cache entry as the one without, so the
    // pointer is equal and OnLoaded is not run again.
    EXPECT_EQ(assets.Load("settings/Tips.json", error), tips);
    EXPECT_EQ(tips->loadedCalls, 1);
    EXPECT_EQ(AssetDatabase::Of(world), &assets);
}

TEST_F(AssetDatabaseTest, AReferenceCycleResolvesToTheSameAssets) {
    dir.Write("settings/A.json", R"({"type": "TestTips", "fields": {"next": "settings/B"}})");
    dir.Write("settings/B.json", R"({"type": "TestTips", "fields": {"next": "settings/A"}})");
    std::string error;
    // Loading A needs B, which needs A again while A is still being read. The load has to hand out
    // the unfinished A, or it would recurse without end.
    std::shared_ptr<TestTips> a = assets.Load<TestTips>("settings/A", error);
    ASSERT_NE(a, nullptr) << error;
    ASSERT_TRUE(a->next);
    EXPECT_EQ(a->next->next.Get(), a.get());
}

TEST_F(AssetDatabaseTest, AFailedLoadIsCachedAndForgetsWhatItLoaded) {
    // B loads fine but holds the broken A through the cycle, so it must go too.
    dir.Write("settings/A.json", R"({"type": "TestTips", "fields": {"next": "settings/B", "weight": "heavy"}})");
    dir.Write("settings/B.json", R"({"type": "TestTips", "fields": {"next": "settings/A"}})");
    std::string error;
    EXPECT_EQ(assets.Load("settings/A", error), nullptr);
    EXPECT_EQ(error, R"(settings/A.json: field "weight": expected a float (got a string))");
    // B.json is still on disk, so null here shows that Find looks at what is loaded and does not
    // start a load.
    EXPECT_EQ(assets.Find("settings/B"), nullptr);

    dir.Write("settings/A.json", R"({"type": "TestTips"})");
    std::string again;
    // The file is valid by now, yet the stored failure is returned with the same message, so a
    // repaired file takes effect after Clear.
    EXPECT_EQ(assets.Load("settings/A", again), nullptr) << "failures stay until Clear";
    EXPECT_EQ(again, error);
    assets.Clear();
    EXPECT_NE(assets.Load("settings/A", again), nullptr) << again;
}

TEST_F(AssetDatabaseTest, ADamagedAssetFailsWithFileAndEntry) {
    struct Case {
        const char* path;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"settings/X", R"({"type": "Rocket"})", R"(settings/X.json: unknown asset type "Rocket")"},
        {"settings/X", R"({"type": "Target"})", R"(settings/X.json: "Target" is not a settings asset class)"},
        {"settings/X", R"({"fields": {}})", R"(settings/X.json: missing "type", the settings asset class)"},
        {"settings/X", R"({"type": "TestTips", "feilds": {}})", R"(settings/X.json: unknown member "feilds")"},
        {"settings/X", R"({"type": "TestTips", "fields": {"holder": 4}})",
         R"(settings/X.json: field "holder": object references are not allowed in this file)"},
        {"settings/X", R"({"type": "TestTips", "fields": {"next": "templates/T"}})",
         R"(settings/X.json: field "next": asset "templates/T" did not load: templates/T.json: no such file)"},
        {"settings/X", R"({"type": "TestTips", "fields": {"tips": ["a", 2]}})",
         R"(settings/X.json: field "tips"[1]: expected a string (got an integer))"},
        {"settings/X", "{\"type\": \"TestTips\"\n,,}", R"(settings/X.json: parse error at line 2, column 2)"},
        {"templates/T", R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B"}]})",
         R"(templates/T.json: a template has exactly one root object, this one has 2)"},
        {"templates/T", R"({"objects": [{"id": 1, "name": "A", "components": [{"id": 2, "type": "Target"},
                            {"id": 3, "type": "Everything", "fields": {"other": 7}}]}]})",
         R"(templates/T.json: object 1 "A", component "Everything", field "other": no object or component has id 7)"},
    };
    for (const Case& c : cases) {
        // Cases reuse the same paths, so without Clear a later case would get the failure cached
        // by an earlier one.
        assets.Clear();
        dir.Write(std::string(c.path) + ".json", c.text);
        std::string error;
        EXPECT_EQ(assets.Load(c.path, error), nullptr) << c.message;
        // A substring is compared, which leaves room for further detail around the expected text,
        // such as the parser's own explanation.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.message << "\n  got: " << error;
        // A template that fails part way must leave nothing behind. The last case has a valid
        // Target before the broken component, and no root or live Target may remain.
        EXPECT_TRUE(world.SceneRoots(world.TemplateScene()).empty()) << c.message;
        EXPECT_EQ(Target::Live(), 0) << c.message;
        dir.Remove(std::string(c.path) + ".json");
    }
}

TEST_F(AssetDatabaseTest, RegisteredLoadersTakeTheirPathsAndAreCached) {
    int loads = 0;
    // The loader gets the path with its extension. It signals failure with null plus a plain
    // reason, and the database puts the path in front, as the "audio/Broken.ogg: not an audio
    // file" check shows.
    assets.RegisterLoader(AssetDatabase::UnderFolder("audio"), [&](const std::string& path, std::string& error) {
        ++loads;
        if (path == "audio/Broken.ogg") {
            error = "not an audio file";
            return std::shared_ptr<Asset>();
        }
        return std::shared_ptr<Asset>(std::make_shared<TestClip>());
    });
    assets.RegisterLoader(AssetDatabase::WithExtension(".mesh"),
                          [](const std::string&, std::string&) { return std::make_shared<TestClip>(); });
    std::string error;
    std::shared_ptr<TestClip> clip = assets.Load<TestClip>("audio/Engine.ogg", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Path(), "audio/Engine.ogg");
    EXPECT_EQ(assets.Load("audio/Engine.ogg", error), clip);
    EXPECT_EQ(loads, 1);
    EXPECT_NE(assets.Load("cars/Body.mesh", error), nullptr);

    EXPECT_EQ(assets.Load("audio/Broken.ogg", error), nullptr);
    EXPECT_EQ(error, "audio/Broken.ogg: not an audio file");
    // The clip is already cached and valid; asking for it as another type must give null and an
    // error, not a wrongly cast pointer.
    EXPECT_EQ(assets.Load<TestTips>("audio/Engine.ogg", error), nullptr);
    EXPECT_NE(error.find("not an asset of the type asked for"), std::string::npos);
}

TEST_F(AssetDatabaseTest, LoadAsyncAnswersOnALaterFrameThenAtOnceFromTheCache) {
    dir.Write("settings/Tips.json", R"({"type": "TestTips"})");
    std::vector<std::shared_ptr<Asset>> got;
    auto record = [&](std::shared_ptr<Asset> asset) { got.push_back(std::move(asset)); };

    assets.LoadAsync("settings/Tips", record);
    // Two requests for one path before a frame count as two pending and get two callbacks, but
    // share one asset that is loaded once.
    assets.LoadAsync("settings/Tips", record);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(assets.PendingCount(), 2u);
    Frame();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(static_cast<TestTips&>(*got[0]).loadedCalls, 1);

    // With the asset cached, the callback runs inside LoadAsync, before it returns. Callers must
    // therefore cope with an answer both during the call and on a later frame.
    assets.LoadAsync("settings/Tips", record);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], got[0]);
}

TEST_F(AssetDatabaseTest, LoadAsyncOfAMissingAssetGivesNullAndLogs) {
    LogCapture log;
    bool called = false;
    // The callback still runs for a failed load, so a waiting caller is not left hanging. It
    // receives null without a reason, which is why the message goes to the log.
    assets.LoadAsync("settings/Missing", [&](std::shared_ptr<Asset> asset) {
        called = true;
        EXPECT_EQ(asset, nullptr);
    });
    Frame();
    EXPECT_TRUE(called);
    EXPECT_TRUE(log.Contains("settings/Missing.json: no such file", LogLevel::Error));
}

TEST_F(AssetDatabaseTest, ARequestMadeDuringAFrameIsAnsweredOnTheNext) {
    dir.Write("settings/Tips.json", R"({"type": "TestTips"})");
    dir.Write("settings/Other.json", R"({"type": "TestTips"})");
    std::vector<std::string> order;
    assets.LoadAsync("settings/Tips", [&](std::shared_ptr<Asset>) {
        order.push_back("Tips");
        // This request is made while the frame is answering the first one, and Other is not cached
        // yet. It must wait for the next tick, so a chain of such requests is spread over frames
        // rather than run in one.
        assets.LoadAsync("settings/Other",
                         [&](std::shared_ptr<Asset> other) { order.push_back(other ? "Other" : "none"); });
    });
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"Tips"}));
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"Tips", "Other"}));
}

}  // namespace
}  // namespace engine::test
