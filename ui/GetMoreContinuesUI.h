#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

/// The continue panel's gem button: offered only when the checkpoint advert
/// is not, which the in-game screen never reports, so it stays hidden.
class GetMoreContinuesUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<GetMoreContinuesUI>& f);

    engine::Ref<engine::GameObject> SuccessBonusGemsReplaceAdButton;

protected:
    void OnEnable() override;
};
