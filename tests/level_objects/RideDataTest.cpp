// The rides' data is refused when it is read if its fields do not fit together.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/LoadContext.h"
#include "engine/data/SceneDocument.h"
#include "engine/scene/World.h"
#include "support/TestSession.h"

namespace {

// A scene of a platform with its deck and two markers, a seesaw and a
// trigger that forwards to `target`.
std::string Scene(const std::string& platformFields, int target = 7) {
    // Objects and components take their ids from one numbering, and fields refer to them by id: 1,
    // 2 and 3 are the decks and the marker. The default target 7 is the seesaw, which can take
    // trigger events; 9 is the AddForce component, which cannot.
    return R"({"objects": [
      {"id": 1, "name": "Deck"}, {"id": 2, "name": "End"}, {"id": 3, "name": "Deck2"},
      {"id": 4, "name": "Lift", "components": [{"id": 5, "type": "MovingPlatform", "fields": )" +
           platformFields + R"(}]},
      {"id": 6, "name": "Board", "components": [{"id": 7, "type": "Seesaw", "fields": {}},
                                                {"id": 9, "type": "AddForce", "fields": {}}]},
      {"id": 8, "name": "Step", "components": [{"id": 10, "type": "TriggerForward", "fields": {"TargetScript": )" +
           std::to_string(target) + R"(}}]}]})";
}

// Builds one small scene per case and expects either a clean load or a refusal that names the
// field at fault. The checks compare fields with each other, so each refused case has values that
// are valid one by one.
TEST(RideData, APlatformOfBothKindsShortArraysAndAForwardToNoTriggerTakerAreRefused) {
    app::GameSession session{test_support::TestSession{.physics = true, .assets = false}};
    engine::World& world = session.World();
    // StartTransformArray sets the number of platforms, and the other arrays are measured against
    // it. Two starts with a single period give "1 entries for 2 platforms". A null end still fills
    // its slot, so [2, null] counts as two and loads.
    struct Case {
        std::string text;
        std::optional<std::string> error;  ///< none: loads
    } cases[] = {
        {Scene(R"({"StartTransform": 1, "EndTransform": 2})"), std::nullopt},
        {Scene(R"({"StartTransformArray": [1, 3], "EndTransformArray": [2, null],
                  "OffsetArray": [0, 0.5]})"),
         std::nullopt},
        {Scene(R"({"StartTransform": 1, "StartTransformArray": [3], "EndTransformArray": [null]})"),
         R"(object 4 "Lift", component "MovingPlatform", field "StartTransformArray": a platform given by both)"},
        {Scene(R"({"StartTransformArray": [1, 3], "EndTransformArray": [2]})"),
         R"(field "EndTransformArray": 1 entries for 2 platforms)"},
        {Scene(R"({"StartTransformArray": [1, 3], "EndTransformArray": [null, null],
                  "TimePeriodArray": [1]})"),
         R"(field "TimePeriodArray": 1 entries for 2 platforms)"},
        {Scene(R"({"StartTransformArray": [1, 3], "EndTransformArray": [null, null],
                  "ForceDirectionTransformArray": [2, 2], "ForceAfterFinishArray": [5]})"),
         R"(field "ForceAfterFinishArray": 1 entries for 2 platforms)"},
        {Scene(R"({"StartTransform": 1})", 9),
         R"(object 8 "Step", component "TriggerForward", field "TargetScript": names a component that takes no)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new context for each case keeps the errors of one from showing up in the next.
        engine::LoadContext context("scenes/Rides.json", nullptr);
        auto document = engine::SceneDocument::Parse(nlohmann::json::parse(c.text), context);
        // Parsing must succeed for the refused cases too, because the rules under test are applied
        // by Build.
        ASSERT_TRUE(document) << context.JoinedErrors();
        std::vector<engine::GameObject*> roots;
        const engine::Scene scene = world.CreateScene("Rides", -1, engine::SceneRole::Normal);
        const bool built = document->Build(world, scene, context, roots);
        EXPECT_EQ(built, !c.error);
        if (c.error) {
            // The expected text is only a part of the message, so the wording around it may change
            // freely.
            EXPECT_NE(context.JoinedErrors().find(*c.error), std::string::npos) << context.JoinedErrors();
            // A refused build must hand back no roots, since the caller would otherwise have half
            // a scene to clear away.
            EXPECT_TRUE(roots.empty());
        }
        // Removes the objects at once, so that the next case with the same ids and names starts
        // without them.
        for (engine::GameObject* root : roots) world.DestroyImmediate(root);
    }
}

}  // namespace
