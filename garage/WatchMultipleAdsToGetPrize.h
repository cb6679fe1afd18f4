#pragma once

#include <array>

#include "core/Car.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// Cars unlocked by watching several adverts: the counts per car are made
/// when it is created, and the flow was never switched on, so its steps do
/// nothing.
class WatchMultipleAdsToGetPrize : public engine::Behaviour {
public:
    static void Describe(engine::Fields<WatchMultipleAdsToGetPrize>& f);

    /// One slot per car of the enumeration.
    static constexpr std::size_t kSlots = static_cast<std::size_t>(Car::NumberOfCars);
    std::array<int, kSlots> adsAlreadyWatched{};
    std::array<bool, kSlots> carCanBeUnlockedByWatchingAds{};
    /// Whether the per-car counts have been made.
    bool created = false;

    void SetupAdsAtCarChosen();
    void AnimateFxAfterAdSuccessfullyWatched();
    void OnAdSuccessfullyWatched();
    void OnWatchAdButtonPressed();

protected:
    void Awake() override;
};
