#pragma once

#include "core/Car.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Image;
class Text;
}  // namespace engine

class PictureListSO;

/// The hint of the next car that keys open, beside the key bar.
class SecretKeyNextCarRewardUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SecretKeyNextCarRewardUI>& f);

    /// The car pictures, named by the car's enumeration name.
    engine::AssetRef<PictureListSO> carUiIconHandlerSO;
    engine::Ref<engine::Image> carIcon;
    engine::Ref<engine::Text> keyAmountNeededText;

    void SetWindowContent(Car carType);
};
