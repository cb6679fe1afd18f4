/*
 * Checks three unrelated groups of helpers: typed reads from JSON with a fallback, removal of a
 * transform's children, and asset paths with the platform flags. The JSON reads work on plain
 * values, while the removal needs a world and a frame to take effect. The tests share no state and
 * may run in any order.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/MyUtils.h"
#include "engine/data/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"

namespace {

using Pellawin::MyUtils;

TEST(MyUtilsTest, JsonGettersConvertExactlyOrGiveTheDefault) {
    const nlohmann::json json = nlohmann::json::parse(R"({
        "int": 7, "negative": -3, "big": 3000000000, "whole": 4.0, "fraction": 2.5, "text": "12",
        "word": "twelve", "padded": " 12", "yes": true, "no": "FALSE", "null": null, "list": [1]
    })");
    // The defaults -1 and "d" occur nowhere in the document, so they show that a conversion was
    // refused. 3000000000 does not fit an int but still reads as text; 4.0 is a whole number and
    // converts, 2.5 and the padded " 12" do not.
    const struct {
        const char* key;
        int asInt;
        bool asBool;
        std::string asString;
    } cases[] = {
        {"int", 7, false, "7"},        {"negative", -3, false, "-3"},  {"big", -1, false, "3000000000"},
        {"whole", 4, false, "4.0"},    {"fraction", -1, false, "2.5"}, {"text", 12, false, "12"},
        {"word", -1, false, "twelve"}, {"padded", -1, false, " 12"},   {"yes", -1, true, "true"},
        {"no", -1, false, "FALSE"},    {"null", -1, false, "d"},       {"list", -1, false, "d"},
        {"missing", -1, false, "d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyUtils::TryGetInt(json, c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(MyUtils::TryGetString(json, c.key, "d"), c.asString) << c.key;
    }
    EXPECT_TRUE(MyUtils::TryGetBool(json, "yes", false));
    // The default is the opposite of the expected value, which proves that the text "FALSE" was
    // read, whatever its case.
    EXPECT_FALSE(MyUtils::TryGetBool(json, "no", true));
    EXPECT_TRUE(MyUtils::TryGetBool(json, "int", true));
    EXPECT_TRUE(MyUtils::TryGetBool(json, "missing", true));
    // Not an object at all.
    EXPECT_EQ(MyUtils::TryGetInt(nlohmann::json::array({1, 2}), "int", 5), 5);
    EXPECT_EQ(MyUtils::TryGetString(nlohmann::json(3), "int", "d"), "d");
}

TEST(MyUtilsTest, RemoveChildrenDestroysEveryChild) {
    engine::World world;
    engine::GameObject* parent = world.CreateObject("Parent");
    for (const char* name : {"A", "B", "C"}) world.CreateObject(name)->transform().SetParent(&parent->transform());
    ASSERT_EQ(parent->transform().ChildCount(), 3);
    MyUtils::RemoveChildren(parent->transform());
    // Destruction is complete only once a frame has run, so the count is checked after this tick.
    world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    EXPECT_EQ(parent->transform().ChildCount(), 0);
    // A parent without children must be accepted too.
    MyUtils::RemoveChildren(parent->transform());
}

TEST(MyUtilsTest, PathsAndPlatform) {
    EXPECT_EQ(MyUtils::GetPathFromAssets("Json/levels"), "Assets/Json/levels");
    EXPECT_EQ(MyUtils::GetAbsoulePath("Json"), (engine::Resources::Root() / "Json").string());
    EXPECT_TRUE(MyUtils::IsAndroid());
    EXPECT_FALSE(MyUtils::IsIOS());
    EXPECT_FALSE(MyUtils::IsPC());
}

}  // namespace
