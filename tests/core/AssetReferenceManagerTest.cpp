/*
 * Checks how templates are requested by reference and handed to callbacks, both directly through
 * the manager and by car through GameData. A request starts a load that finishes while the world
 * ticks, so a test asks, runs a few frames and then looks at what its callback stored. Once a
 * result is cached, even a missing one, later requests are answered inside the call itself.
 */
#include <gtest/gtest.h>
#include <memory>

#include "app/GameClasses.h"
#include "core/AssetReferenceManager.h"
#include "core/GameData.h"
#include "engine/data/AssetDatabase.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"
#include "support/TestSession.h"

namespace {

class AssetReferenceManagerTest : public ::testing::Test {
protected:
    // The list gets 34 made-up paths, and entry 1 is then pointed at the Charger template. Car0
    // keeps its made-up path and serves below as the missing template.
    AssetReferenceManagerTest() {
        engine::GameObject* holder = engine::GameObject::Create("Data");
        manager = holder->AddComponent<AssetReferenceManager>();
        data = holder->AddComponent<GameData>();
        for (int i = 0; i < 34; ++i) data->CarReferences.push_back("templates/cars/Car" + std::to_string(i));
        data->CarReferences[1] = "templates/cars/Charger";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }

    // The session comes first because the two members after it are initialised from it.
    app::GameSession session{test_support::TestSession{}};
    engine::World& world = session.World();
    engine::AssetDatabase* assets = session.Assets();
    AssetReferenceManager* manager = nullptr;
    GameData* data = nullptr;
};

// Both requests are made before any frame runs, so the second finds the first still loading and
// joins it: one load in flight, two answers, in the order of asking.
TEST_F(AssetReferenceManagerTest, RequestsDuringALoadShareItAndAreAnsweredInOrder) {
    std::vector<std::string> answers;
    manager->GetObject("templates/cars/Charger", [&](engine::Template* t) { answers.push_back(t ? "first" : "none"); });
    manager->GetObject("templates/cars/Charger",
                       [&](engine::Template* t) { answers.push_back(t ? "second" : "none"); });
    EXPECT_EQ(manager->LoadsInFlight(), 1u);
    EXPECT_TRUE(answers.empty());
    Frames(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(manager->LoadsInFlight(), 0u);

    bool immediate = false;
    manager->GetObject("templates/cars/Charger", [&](engine::Template* t) { immediate = t != nullptr; });
    EXPECT_TRUE(immediate);  // cached: answered before GetObject returns
}

TEST_F(AssetReferenceManagerTest, CarsPastTheLastModelLoadTheCharger) {
    // Neither value is a real car, yet the caller still gets a usable template.
    for (Car car : {Car::None, Car::NumberOfCars}) {
        engine::Template* got = nullptr;
        data->GetCarTemplateAsync(car, [&](engine::Template* t) { got = t; });
        Frames(2);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->Root()->Name(), "Charger");
    }
}

TEST_F(AssetReferenceManagerTest, BadReferencesAndMissingTemplates) {
    engine::LogCapture capture;
    bool called = false;
    // An empty key and a path that climbs out of the folder are refused with an error, and their
    // callbacks are not called.
    manager->GetObject("", [&](engine::Template*) { called = true; });
    manager->GetObject("../outside", [&](engine::Template*) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(capture.Contains("Invalid Key ", engine::LogLevel::Error));

    // A template that does not exist is cached as none, now and later.
    int nones = 0;
    manager->GetObject("templates/cars/Car0", [&](engine::Template* t) { nones += t == nullptr; });
    Frames(2);
    // No frames run after this second request, so the count reaches 2 only if the missing result
    // is answered at once from the cache.
    manager->GetObject("templates/cars/Car0", [&](engine::Template* t) { nones += t == nullptr; });
    EXPECT_EQ(nones, 2);

    // A car with no reference at all answers none instead of leaving the caller waiting.
    data->CarReferences.resize(1);
    // Just entry 0 is left, so the Charger has no reference. The answer must come inside the call,
    // as no frame follows.
    bool answered = false;
    data->GetCarTemplateAsync(Car::Charger, [&](engine::Template* t) { answered = t == nullptr; });
    EXPECT_TRUE(answered);
}

}  // namespace
