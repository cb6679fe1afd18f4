#pragma once

#include <array>
#include <vector>

#include "core/Car.h"
#include "core/TestDriveState.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "ui/ITestDriveOffer.h"

namespace engine {
template <class T>
class Fields;
}

/// The test drive of a car the player does not own: the level offer at the
/// start of some levels (an advert restarts the level with a cool car not
/// owned), and the state the car catalogue and the car spot read while it is
/// on. A won or left level ends it; a defeat keeps it for the retry.
class TestDrive : public engine::Behaviour, public TestDriveState, public ITestDriveOffer {
public:
    static void Describe(engine::Fields<TestDrive>& f);

    static TestDrive* Instance;
    static constexpr std::array<Car, 8> DefaultCarsForTestDrive = {Car::Demon,    Car::Catalina, Car::Bluesmobile,
                                                                   Car::Delorean, Car::CoolRod,  Car::Mercury,
                                                                   Car::Vette,    Car::Pantera};
    /// The title data's list when it holds a car, else the default cars.
    static std::vector<Car> CoolCarsForTestDrive();

    float AdAdShowTime = 1.5f;
    /// Paint job of each cool car, in list order.
    std::vector<int> Paintjobs = {2, 0, 1, 0, 0, 0, 1, 0};
    bool isShowingAdAd = false;
    float adAdTimer = 0;
    bool firstStartCalledHAX = false;

    /// A random cool car not owned; None when every one is owned.
    static Car GetRandomTestDriveCar();
    static bool AreLockedCarsLeftToTestDrive();
    /// Counts a level load outside cups (a test drive's loads are not counted
    /// either); true when the offer is due now.
    static bool CountLevelLoad(bool inEvent, bool carAvailable);
    /// The drive taken from the offer: on, and the next offer every fifth load.
    static void BeginOfferedTestDrive();
    void OnAdWatched() override;
    /// Counts a level load and makes the offer when it is due.
    void OnLevelLoaded();
    /// The level finished: a defeat keeps the drive, anything else ends it.
    void OnLevelEnded();
    void EndTestDrive();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void MakeOffer();
    void HideOffer();
    engine::Routine RepeatNextFrame(bool appears);
    engine::Subscription loaded_, finished_, aborted_;
};
