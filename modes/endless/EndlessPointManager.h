#pragma once

#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "level/IEndlessRun.h"
#include "modes/endless/PointSource.h"

class CarController;
namespace engine {
template <class T>
class Fields;
}

/// The endless run's score: distance driven forward (more at speed), flips
/// and flame wheels, each times the mission multiplier; at the run end the
/// score and the run's figures become records.
class EndlessPointManager : public engine::Behaviour, public IEndlessRun {
public:
    static void Describe(engine::Fields<EndlessPointManager>& f);
    static EndlessPointManager* Instance;

    bool playerSet = false;
    bool playerDead = false;
    float playerStartX = 0;
    float playerLastX = 0;
    float playerXforDist = 0;
    float velocityMultiplierDivider = 10;
    float pointMultiplier = 1;
    float points = 0;
    float pointsFromDistanceDuringRun = 0;
    float pointsFromFrontFlipsDuringRun = 0;
    float pointsFromBackFlipsDuringRun = 0;
    float pointsFromFlameWheelsDuringRun = 0;
    int flameWheelsCollected = 0;
    /// Net movement along x over all lives.
    float distance = 0;
    int previousPointsHighScore = 0;
    int previousDailyPointsHighScore = 0;
    int previousFurthestDistance = 0;
    /// Whether the run's records have been stored.
    bool recordsStored = false;

    int pointsAsInt() const;
    void AddPoints(float addPoints, PointSource source);
    void ChangePointMultiplier(float newValue);
    void SetLastPlayerX(float newX);
    void CheckPlayerPoints();
    /// One frame of distance scoring with the car at x moving at vx.
    void Track(float x, float vx, bool alive);

    // IEndlessRun
    void OnFlip(bool backflip, int degree) override;
    void OnFlameWheel() override;
    float PointMultiplier() const override { return pointMultiplier; }
    int GetPointsWithCurrentMultiplier(float amount) const override;
    float Points() const override { return points; }
    float PointsFromDistanceDuringRun() const override { return pointsFromDistanceDuringRun; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPlayerCarSet();

    engine::Ref<CarController> playerCar_;
    engine::Subscription carSet_;
    engine::Subscription finished_;
};
