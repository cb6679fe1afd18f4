#pragma once

#include <array>

#include "core/Car.h"
#include "core/GarageCarTypes.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// The garage screen: shows a car and leaves either for the level (Play) or
/// back to the main menu.
class GarageUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<GarageUI>& f);

    static GarageUI* Instance;
    /// The garage's car list in display order (core/GarageCarTypes.h).
    static constexpr const std::array<Car, 31>& CarTypes = GarageCarTypes;

    bool IsLoadingCar = false;
    /// List position of the shown car; -1 until the list picks one.
    int currentCarIndex = -1;

    /// The car on show: the list car at currentCarIndex, else the saved current car.
    Car CarType() const;

    /// Play: an owned car starts the selected level at the end of the frame;
    /// a car not owned only sounds the shortage.
    void OnPlayClicked();
    /// Back to the main menu.
    void OnBackClicked();

protected:
    void Awake() override;
    /// The hub hears each opening and closing of the garage (the music and the menu pages follow it).
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine BeginLevelAtEndOfFrame();
};
