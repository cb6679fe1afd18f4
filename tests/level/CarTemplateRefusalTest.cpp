// A broken car template is refused before any car is made from it: the log
// names its file and the bad field, and the game goes on with a good model.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "core/AssetReferenceManager.h"
#include "core/GameData.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/Template.h"
#include "support/StartedGame.h"
#include "vehicles/CarController.h"
#include "vehicles/CarTemplateCheck.h"

namespace leveltest {
namespace {

// GoogleTest makes a new fixture for each test, so StartedGame is constructed again every time.
// Its Frames drives the waits for templates here.
class CarTemplateRefusal : public ::testing::Test, protected test_support::StartedGame {
protected:
    /// The template behind a car's reference, as loaded, before the game checks it.
    engine::Template* Loaded(Car car) {
        // Stays null until the callback runs, which may be during the request or in a later frame.
        // If 60 frames pass without an answer, null is returned, so callers check the result.
        engine::Template* found = nullptr;
        AssetReferenceManager::Instance->GetObject(GameData::Instance->CarReferences[static_cast<std::size_t>(car)],
                                                   [&](engine::Template* t) { found = t; });
        for (int i = 0; i < 60 && !found; ++i) Frames(1);
        return found;
    }
};

// Breaks one field at a time on the loaded template, reads what the check says, then repairs it.
TEST_F(CarTemplateRefusal, EachBrokenFieldIsNamed) {
    engine::Template* vette = Loaded(Car::Vette);
    ASSERT_TRUE(vette && vette->Root());
    CarController* car = vette->Root()->GetComponentInChildren<CarController>(true);
    ASSERT_NE(car, nullptr);
    // The starting point has to pass, or a message further down could come from the shipped
    // template and not from the case.
    EXPECT_EQ(CarTemplateCheck::Check(*vette->Root()), "") << "the shipped template is good";

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case pairs the expected start of the message with the edit that causes it. The edit
    // gets only the controller and reaches the rigidbodies through it.
    struct Case {
        const char* field;  // what the message names
        std::function<void(CarController&)> breakIt;
    };
    // Covers the different ways a value can be bad: a missing element, a null reference, zero, a
    // negative number, NaN and infinity. The text quotes what was found, so taking one wheel from
    // four gives "3 wheel nodes".
    const Case cases[] = {
        {"CarController.Wheels: 3 wheel nodes", [](CarController& c) { c.Wheels.pop_back(); }},
        {"CarController.WheelModels[2]: no such object", [](CarController& c) { c.WheelModels[2] = nullptr; }},
        {"CarController.RearWheelRadius: 0", [](CarController& c) { c.RearWheelRadius = 0; }},
        {"CarController.FrontWheelRadius: not a number", [nan](CarController& c) { c.FrontWheelRadius = nan; }},
        {"CarController.SpringConstant: endless", [inf](CarController& c) { c.SpringConstant = inf; }},
        {"CarController.SuspensionTravel: -0.1", [](CarController& c) { c.SuspensionTravel = -0.1f; }},
        {"Rigidbody.mass: -5", [](CarController& c) { c.gameObject().GetComponent<engine::Rigidbody>()->mass = -5; }},
        {"Rigidbody.mass of wobblyFrame: 0",
         [](CarController& c) { c.wobblyFrame->GetComponent<engine::Rigidbody>()->mass = 0; }},
    };
    for (const Case& c : cases) {
        engine::Template* broken = Loaded(Car::Vette);
        CarController& controller = *broken->Root()->GetComponentInChildren<CarController>(true);
        // The good values, put back after each case.
        const auto wheels = controller.Wheels;
        // Everything that a case may change is copied before breakIt runs. A new case that touches
        // another field needs that field saved here and put back below.
        const auto models = controller.WheelModels;
        const float front = controller.FrontWheelRadius, rear = controller.RearWheelRadius;
        const float spring = controller.SpringConstant, travel = controller.SuspensionTravel;
        engine::Rigidbody* body = controller.gameObject().GetComponent<engine::Rigidbody>();
        engine::Rigidbody* hinged = controller.wobblyFrame->GetComponent<engine::Rigidbody>();
        const float mass = body->mass, hingedMass = hinged->mass;
        c.breakIt(controller);
        // rfind with position 0 can match only at the very start, so this asks whether the message
        // begins with the expected text; more may follow it.
        EXPECT_EQ(CarTemplateCheck::Check(*broken->Root()).rfind(c.field, 0), 0u)
            << CarTemplateCheck::Check(*broken->Root());
        controller.Wheels = wheels;
        controller.WheelModels = models;
        controller.FrontWheelRadius = front;
        controller.RearWheelRadius = rear;
        controller.SpringConstant = spring;
        controller.SuspensionTravel = travel;
        body->mass = mass;
        hinged->mass = hingedMass;
        // Shows that the repair worked. Otherwise the next case could be answered with the fault
        // left over from this one.
        EXPECT_EQ(CarTemplateCheck::Check(*broken->Root()), "") << c.field;
    }
}

TEST_F(CarTemplateRefusal, ARefusedModelIsLoggedWithItsFileAndTheGameGetsTheCharger) {
    engine::Template* vette = Loaded(Car::Vette);
    ASSERT_TRUE(vette && vette->Root());
    // The edit is made on the loaded template itself, and the test relies on the game's own
    // request below being given that same template.
    vette->Root()->GetComponentInChildren<CarController>(true)->RearWheelRadius = -1;
    engine::LogCapture log;
    engine::Template* given = nullptr;
    GameData::Instance->GetCarTemplateAsync(Car::Vette, [&](engine::Template* t) { given = t; });
    for (int i = 0; i < 60 && !given; ++i) Frames(1);
    ASSERT_NE(given, nullptr) << "the game goes on with another model";
    // The request for a Vette is still answered, but with the Charger's template; the type on its
    // controller tells which model came.
    EXPECT_EQ(given->Root()->GetComponentInChildren<CarController>(true)->CarType, Car::Charger);
    EXPECT_TRUE(log.Contains("templates/cars/Vette.json", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("CarController.RearWheelRadius", engine::LogLevel::Error));

    // Asked again, the refusal is not logged twice; other models are untouched.
    log.Clear();
    // Cleared so that the loop below waits for the second answer. With the old pointer left in, it
    // would end at once and the log could be read too early.
    given = nullptr;
    GameData::Instance->GetCarTemplateAsync(Car::Vette, [&](engine::Template* t) { given = t; });
    for (int i = 0; i < 60 && !given; ++i) Frames(1);
    EXPECT_FALSE(log.Contains("refused"));
    engine::Template* camaro = nullptr;
    GameData::Instance->GetCarTemplateAsync(Car::Camaro, [&](engine::Template* t) { camaro = t; });
    for (int i = 0; i < 60 && !camaro; ++i) Frames(1);
    ASSERT_NE(camaro, nullptr);
    // A replacement would be non-null as well, so the type is compared to show that the Camaro
    // itself was given.
    EXPECT_EQ(camaro->Root()->GetComponentInChildren<CarController>(true)->CarType, Car::Camaro);
}

}  // namespace
}  // namespace leveltest
