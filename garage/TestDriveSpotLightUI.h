#pragma once

#include "core/Car.h"
#include "core/CarUiIconHandler.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Button;
class Image;
class Text;
}  // namespace engine

/// The garage's panel advertising the day's test-drive car; its button
/// shows that car.
class TestDriveSpotLightUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<TestDriveSpotLightUI>& f);

    engine::Ref<engine::Image> CarImage;
    engine::Ref<engine::Text> CarNameText;
    engine::Ref<engine::Button> Button;
    engine::AssetRef<CarUiIconHandler> CarUiIconHandlerSO;
    Car carTypeInitializedForThisButton = Car::None;

    /// Whether the panel is to be shown: a spotlight car, adverts available,
    /// and the car neither owned nor hidden.
    bool InitSpotLight(Car carType, bool adsAvailbale);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Subscription click_;
};
