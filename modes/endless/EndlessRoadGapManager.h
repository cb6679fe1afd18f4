#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

class CarController;
class EndlessPlank;
class EndlessRoadCreator;

/// One collapsing stretch of the endless road, between two gaps. Its start
/// is its own position (the first plank), its end the end marker. When the
/// car enters, every plank gets its countdown; when the car has passed the
/// end, every plank it still holds is dropped, and 5 s later the stretch
/// goes back to the road's pool. The waits are timers of its own update:
/// steady play starts no routine.
class EndlessRoadGapManager : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessRoadGapManager>& f);

    struct GapPlank {
        engine::Ref<EndlessPlank> plank;
        /// Laid on a line: its delay grows twice as fast.
        bool line = false;
        /// Laid after a forced drop in this stretch: it gets the extra delay.
        bool addTime = false;
    };

    /// A first plank pitched more than this (degrees) gives a new life no pitch.
    static constexpr float SteepPitch = 50;
    /// The most planks a stretch holds without growing its list.
    static constexpr int ReservedPlanks = 256;
    static constexpr float DropAllWait = 0.2f;
    static constexpr float ResetWait = 5.0f;

    // Authored.
    engine::Ref<engine::Transform> endTrans;
    float timeToMultByHeight = 0.2f;

    // Set when the stretch opens.
    float time = 0.1f;
    float increment = 0.2f;
    float droppingChance = 0.9f;

    // State.
    float timeMultplierIfCarHighUp = 1;
    float lastTime = 0;
    std::vector<GapPlank> planks;
    engine::Ref<EndlessRoadCreator> roadCreator;
    engine::Ref<CarController> playerCar;
    bool ended = false;
    float addTimeToIncrement = 0;
    /// Extra seconds before the first plank's drop (a new life's car starts slowly on this stretch).
    float holdForNewLife = 0;
    engine::Ref<EndlessPlank> lastPlank;

    /// The car has entered the stretch.
    bool started() const { return started_; }

    /// Opens the stretch: first delay `t`, increment `i`, collapse chance `dropChance`.
    void SetGapmanager(float t, float i, float dropChance, EndlessRoadCreator* road);
    void AddPlank(EndlessPlank* plank, bool line, bool addTime);
    void SetAddTimeToIncrement(float seconds);
    /// Closes the stretch: its end lies at `pos`.
    void SetManagerEnd(const engine::Vector3& pos);
    int GetPlankAmount() const { return static_cast<int>(planks.size()); }
    /// The first plank's rotation, or none when it is pitched more than 50 degrees.
    engine::Quaternion GetFirstPlankRotation() const;
    /// The height of the road `back` units before the first plank's middle, as a car
    /// coming onto the stretch finds it: a descending plank's line carried back, or the
    /// top of a plank too steep to drive on; `fallback` without a plank.
    float RoadHeightBefore(float back, float fallback) const;
    void SetLastPlankForNewLife(bool state);
    /// The drop-all sequence with no wait.
    void StartDropping();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPlayerCarSet();
    void HandOutCountdowns();
    void BeginDropAll(float wait);
    void DropOwnPlanks();
    void ResetToPool();

    bool started_ = false;
    /// The drop-all sequence: seconds until the planks go, then until the reset.
    float dropWait_ = -1;
    float resetWait_ = -1;
};
