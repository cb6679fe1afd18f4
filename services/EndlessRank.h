#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Toggle;
}  // namespace engine

namespace Common {

/// The leaderboard panel with its today and all-time pages; the menu's
/// leaderboard button opens it and its close button hides it again.
class EndlessRank : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessRank>& f);

    engine::Ref<engine::GameObject> m_ObjPageToday;
    engine::Ref<engine::GameObject> m_ObjPageHistory;
    engine::Ref<engine::Toggle> m_TogToday;

    void Btn_Open();
    void Btn_Close();

protected:
    void Start() override;
};

}  // namespace Common
