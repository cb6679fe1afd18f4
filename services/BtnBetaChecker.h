#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

namespace Common {

/// Holds the beta button: shown only after a login reply that named the
/// server a closed beta; the button opens the notice again.
class BtnBetaChecker : public engine::Behaviour {
public:
    static void Describe(engine::Fields<BtnBetaChecker>& f);

    engine::Ref<engine::GameObject> m_ObjBtnBeta;

    void Btn_Beta();

protected:
    void Start() override;
};

}  // namespace Common
