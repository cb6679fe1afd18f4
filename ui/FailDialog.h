#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
}  // namespace engine

namespace Common {

class MyBtnLayout;

/// The dialog after a lost level: home, replay, revive, and skipping the level for gems.
class FailDialog : public engine::Behaviour {
public:
    static void Describe(engine::Fields<FailDialog>& f);

    engine::Ref<engine::GameObject> m_ObjBtnHome;
    engine::Ref<engine::GameObject> m_ObjBtnReplay;
    engine::Ref<engine::GameObject> m_ObjBtnRevive;
    engine::Ref<engine::GameObject> m_ObjBtnSkip;
    engine::Ref<engine::GameObject> m_ObjBtnGemSkip;
    engine::Ref<MyBtnLayout> m_MyBtnLayout;

    /// The gems a level skip costs.
    static constexpr int kSkipPrice = 10;

    void Btn_Home();
    void Btn_Replay();
    void Btn_Revive();
    void Btn_Skip();
    void Btn_SkipByGem();
    /// Opens the next column, points at its main level, goes to the menu and uploads the save.
    static void SkipLevel();

protected:
    void OnEnable() override;
    void Start() override;

private:
    void SetUpButtons();
    void Close();

    bool buttonsSet_ = false;
};

}  // namespace Common
