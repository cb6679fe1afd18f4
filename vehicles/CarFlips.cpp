#include "vehicles/CarFlips.h"

#include "core/GameManager.h"
#include "engine/math/Vector3.h"
#include "engine/scene/World.h"
#include "vehicles/CarController.h"
#include "vehicles/ICarLevel.h"
#include "vehicles/ILevelPath.h"

namespace {
constexpr float StartAngle = 45.0f;
// A backward flip is over once the nose is back within 65 degrees below level.
constexpr float BackflipEndAngle = -65.0f;
}  // namespace

int CarFlips::GetCoinRewardFromFlip(int degree) {
    if (degree <= 0) return 0;
    if (degree <= 3) return 5 * degree;
    if (degree <= 10) return 20;
    return 0;
}

void CarFlips::Start() {
    if (!ICarLevel::Instance || (GameManager::Instance && GameManager::Instance->IsGarageOpen)) {
        SetEnabled(false);
        return;
    }
    car = GetComponent<CarController>();
    if (car && !car->IsPlayer) engine::World::Current().Destroy(this);
}

void CarFlips::Update() {
    CarController* controller = car.Get();
    if (!controller || !controller->IsPlayer || !ICarLevel::Instance ||
        ICarLevel::Instance->GetGameState() != GameState::Running)
        return;
    if (controller->IsAnyWheelOnGround()) {
        flipStatus = 0;
        previousAngle = 0;
        degree = 0;
        return;
    }
    TrackPitch(PitchAngle(*controller));
}

float CarFlips::PitchAngle(const CarController& controller) const {
    // Without a level path the level runs along world x; a curved level along
    // the path's heading at the car; a straight one from its start to its goal.
    engine::Vector3 reference = engine::Vector3::right();
    if (const ILevelPath* path = ILevelPath::Instance) {
        if (path->IsCurvedLevel()) {
            reference = controller.LevelPathForward();
        } else if (path->LevelForwardDirection().SqrMagnitude() > 0) {
            reference = path->LevelForwardDirection();
        }
    }
    return PitchAgainst(controller.Forward(), reference);
}

float CarFlips::PitchAgainst(const engine::Vector3& forward, const engine::Vector3& reference) {
    // Measured in the vertical plane of the reference: a car that also points
    // a little sideways (a bend, a bounce) still reads its nose's true pitch.
    const engine::Vector3 across = engine::Vector3::Cross(engine::Vector3::up(), reference).Normalized();
    engine::Vector3 inPlane = forward - across * engine::Vector3::Dot(forward, across);
    if (inPlane.SqrMagnitude() < 1e-8f) inPlane = forward;
    const float a = engine::Vector3::Angle(inPlane, reference);
    return forward.y <= 0 ? -a : a;
}

void CarFlips::TrackPitch(float a) {
    if (flipStatus == 0) {
        if (previousAngle >= -StartAngle && previousAngle <= StartAngle && (a > StartAngle || a < -StartAngle))
            flipStatus = a < -StartAngle ? 2 : 1;
    } else if (flipStatus == 2) {
        if (a >= 0 && a <= StartAngle) {
            ++numberOfForwardFlips_;
            flipStatus = 0;
            SetFlip(false);
        }
        if (a >= -StartAngle && a <= 0) flipStatus = 0;
    } else if (flipStatus == 1) {
        if (a >= 0 && a <= StartAngle) flipStatus = 0;
        if (a >= BackflipEndAngle && a <= 0) {
            ++numberOfBackFlips_;
            flipStatus = 0;
            SetFlip(true);
        }
    }
    previousAngle = a;
}

void CarFlips::SetFlip(bool isBackflip) {
    ++degree;
    CarController* controller = car.Get();
    if (controller && controller->IsPlayer && ICarLevel::Instance) ICarLevel::Instance->OnFlipDone(isBackflip, degree);
    OnFlip(isBackflip, degree);
}
