#pragma once

#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Sprite.h"

namespace engine {
template <class T>
class Fields;
}

namespace Common {

/// The coin and gem pictures that price buttons pick from.
class SpriteRes : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SpriteRes>& f);
    static SpriteRes* Instance;

    engine::AssetRef<engine::Sprite> m_SpCoin;
    engine::AssetRef<engine::Sprite> m_SpGem;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Common
