/*
 * Tests a car template field by field and returns at the first failure, so the message names one
 * problem even if there are several. The order carries meaning: the controller comes before its
 * fields, the array sizes before their entries, and each object before the body looked up on it.
 * Only reads the template and changes nothing.
 */
#include "vehicles/CarTemplateCheck.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "vehicles/CarController.h"

namespace {

constexpr std::size_t WheelCount = 4;

// Spells out the non-finite values so the message reads as words; finite ones keep the six
// decimals of to_string, as in 0.500000.
std::string Number(float v) {
    if (std::isnan(v)) return "not a number";
    if (std::isinf(v)) return "endless";
    return std::to_string(v);
}

}  // namespace

std::string CarTemplateCheck::Check(const engine::GameObject& root) {
    const CarController* car = root.GetComponentInChildren<CarController>(true);
    if (!car) return "CarController: none in the template";
    if (car->Wheels.size() != WheelCount)
        return "CarController.Wheels: " + std::to_string(car->Wheels.size()) + " wheel nodes, the car reads 4";
    if (car->WheelModels.size() != WheelCount)
        return "CarController.WheelModels: " + std::to_string(car->WheelModels.size()) +
               " wheel models, the car reads 4";
    // Both vectors are known to hold four entries by now, so one index is valid for each.
    for (std::size_t i = 0; i < WheelCount; ++i) {
        if (!car->Wheels[i]) return "CarController.Wheels[" + std::to_string(i) + "]: no such object";
        if (!car->WheelModels[i]) return "CarController.WheelModels[" + std::to_string(i) + "]: no such object";
    }
    const struct {
        const char* name;
        float value;
        // True rejects zero as well as negatives; false lets zero through, so a car with no
        // damping passes but one with a zero wheel radius does not.
        bool positive;
    } numbers[] = {
        {"FrontWheelRadius", car->FrontWheelRadius, true},
        {"RearWheelRadius", car->RearWheelRadius, true},
        {"SuspensionTravel", car->SuspensionTravel, false},
        {"WheelGoThroughCarAmount", car->WheelGoThroughCarAmount, false},
        {"SpringConstant", car->SpringConstant, false},
        {"Damping", car->Damping, false},
        {"GarageTireScaler", car->GarageTireScaler, true},
        {"MaxWheelDeltaAngleInDegrees", car->MaxWheelDeltaAngleInDegrees, false},
        {"EngineForce", car->EngineForce, false},
        {"MaxSpeedKMH", car->MaxSpeedKMH, false},
        {"BrakingFactor", car->BrakingFactor, false},
        {"FlipTorqueOnGround", car->FlipTorqueOnGround, false},
        {"FlipTorqueOnAir", car->FlipTorqueOnAir, false},
    };
    for (const auto& n : numbers) {
        // Must come before the range test: not-a-number compares false with everything and would
        // pass it, as would positive infinity.
        if (!std::isfinite(n.value)) return std::string("CarController.") + n.name + ": " + Number(n.value);
        if (n.positive ? n.value <= 0 : n.value < 0)
            return std::string("CarController.") + n.name + ": " + Number(n.value) +
                   (n.positive ? ", must be above 0" : ", must not be below 0");
    }
    const engine::Rigidbody* body = car->gameObject().GetComponent<engine::Rigidbody>();
    if (!body) return "Rigidbody: none on the car object";
    if (!std::isfinite(body->mass) || body->mass <= 0)
        return "Rigidbody.mass: " + Number(body->mass) + ", must be above 0";
    // The hinged body is a separate object with its own rigidbody, so its mass is tested apart
    // from the car's.
    const engine::GameObject* frame = car->wobblyFrame.Get();
    if (!frame) return "CarController.wobblyFrame: no such object";
    const engine::Rigidbody* hinged = frame->GetComponent<engine::Rigidbody>();
    if (!hinged) return "Rigidbody: none on the hinged body " + frame->Name();
    if (!std::isfinite(hinged->mass) || hinged->mass <= 0)
        return "Rigidbody.mass of " + frame->Name() + ": " + Number(hinged->mass) + ", must be above 0";
    return "";
}
