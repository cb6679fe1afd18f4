#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

namespace Common {

/// The closed-beta notice: its panel pops in, its button closes it.
class BetaDialog : public engine::Behaviour {
public:
    static void Describe(engine::Fields<BetaDialog>& f);

    engine::Ref<engine::GameObject> m_tContent;

    void Btn_Close();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Common
