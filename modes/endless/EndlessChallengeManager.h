#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "modes/endless/EndlessChallengeDataSO.h"
#include "modes/endless/EndlessMissionHandler.h"
#include "modes/endless/EndlessRandom.h"

class CarController;
namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// The endless run's trick missions: sets of three on a timer that starts
/// with the first gas press. A finished set raises the score multiplier by
/// one (up to the cap), a set that runs out of time, or a new life, puts it
/// back to 1.
class EndlessChallengeManager : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessChallengeManager>& f);
    static EndlessChallengeManager* Instance;

    /// What the missions read of the car in one frame.
    struct CarSample {
        bool gasDown = false;
        bool frontOnGround = false;
        bool rearOnGround = false;
        bool anyOnGround = false;
        bool alive = true;
        engine::Vector3 velocity;
        engine::Vector3 forward{1, 0, 0};
        engine::Vector3 levelForward{1, 0, 0};
        float x = 0;
    };

    engine::AssetRef<EndlessChallengeDataSO> endlessChallengeDataSO;
    EndlessMissionHandler MissionHandler;
    std::vector<challengeType> easyChallengeTypes;
    std::vector<challengeType> hardChallengeTypes;
    std::vector<challengeType> easyChallenges;
    std::vector<challengeType> hardChallenges;

    int amountOfChallenges = 3;
    float completionTime = 60;
    float multiplierCap = 10;
    int minAmountFlips = 3, maxAmountFlips = 5;
    int minAmountDoubleFlips = 1, maxAmountDoubleFlips = 2;
    float minWheelieTime = 0.2f, maxWheelieTime = 1;
    float minAirTime = 2, maxAirTime = 5;
    float minSpeedTime = 2, maxSpeedTime = 5;
    float minStayGroundTime = 2, maxStayGroundTime = 3;
    float minHoldAngleTime = 0.75f, maxHoldAngleTime = 1.5f;
    float minDistanceToTravel = 500, maxDistanceToTravel = 1000;
    int minFlameWheels = 2, maxFlameWheels = 3;
    float speedChallengeSpeed = 30;
    float leniencyTimeForChallenges = 0.2f;
    std::vector<float> leniencyTimers;
    bool challengeDeathSystem = false;

    bool gasPressed = false;
    bool creatingChallenges = false;
    float currentTime = 0;
    float pointMultiplier = 1;
    float bestPointMultiplierDuringThisRun = 1;
    int completedChallenges = 0;
    int failedChallenges = 0;
    int completedChallengesSets = 0;
    int currChallengesCompleted = 0;
    int ChallengeSetsCreated = 0;
    int currentChallengeAmountEasy = 0;
    int currentChallengeAmountHard = 0;
    float distanceLastX = 0;
    int flipChallenges = 0;
    int timeChallenges = 0;
    int distanceChallenges = 0;
    int flameWheelChallenges = 0;

    float GetSpeedChallengeSpeed() const { return speedChallengeSpeed; }
    CarController* playerCar() const;
    std::vector<challenge>& activeChallenges() { return MissionHandler.activeChallenges; }

    void FlipDone(bool backflip, int consecutive);
    void FlameWheelDone();
    void ResetMissionOnNewLife();
    void SetDistanceXOnTeleport(float newX) { distanceLastX = newX; }
    void CompleteAllChallenges();
    void AddToTimedChallengesAccordingToBools(const EndlessTrick& trick);

    /// One frame of the missions with the car as sampled, dt of game time.
    void Tick(const CarSample& car, float dt);
    /// Draws one challenge into the running set.
    void CreateChallenge();
    /// The draws (tests script them); none goes back to the run's own stream.
    void SetRandom(EndlessRandom* random) { random_ = random ? random : &ownRandom_; }
    /// Whether the easy list names at least three kinds that are not banned.
    bool EasyListSound() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BeginSet();
    void SetCompleted();
    void SetFailed();
    void ClearSet();
    void CountCompleted(challenge& c, EndlessTrick& t, int& gate);
    void TimedChecks(const CarSample& car, float dt);
    void DistanceChecks(const CarSample& car);
    void RunEnd();
    void PushMultiplier();
    /// The glyphs the HUD, the text feed and the banner may show during the run, rasterised now.
    void WarmGlyphs();
    void ShowMessage(const std::string& text);
    void RefreshRow(int index, bool text);
    CarSample Sample() const;

    engine::Ref<CarController> playerCar_;
    engine::Ref<engine::GameObject> hud_;
    EndlessRandom ownRandom_;
    EndlessRandom* random_ = &ownRandom_;
    /// Seconds until the next set is drawn (below 0: none due).
    float nextSetIn_ = -1;
    float creatingEndsIn_ = -1;
    bool started_ = false;
    engine::Subscription carSet_;
    engine::Subscription finished_;
};
