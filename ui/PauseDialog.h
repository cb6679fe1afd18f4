/*
 * Declares the pause dialog's scene references and its public button handlers, which Describe
 * exposes by name. Setting up the buttons and closing stay private, reached through OnEnable and
 * the handlers.
 */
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

/// The dialog over a paused level: continue, home, garage, replay.
class PauseDialog : public engine::Behaviour {
public:
    static void Describe(engine::Fields<PauseDialog>& f);

    engine::Ref<engine::GameObject> m_ObjBtnHome;
    engine::Ref<engine::GameObject> m_ObjBtnGarage;
    engine::Ref<engine::GameObject> m_ObjBtnReplay;
    engine::Ref<engine::GameObject> m_ObjBtnRevive;
    engine::Ref<engine::GameObject> m_ObjBtnContinue;
    engine::Ref<MyBtnLayout> m_BtnLayout;

    void Btn_Continue();
    void Btn_Home();
    void Btn_Garage();
    void Btn_Replay();
    void Btn_Revive();

protected:
    void OnEnable() override;
    void Start() override;

private:
    void SetUpButtons();
    void Close();

    // Guards SetUpButtons in OnEnable: false until the first enable, true for the rest of the
    // dialog's life.
    bool buttonsSet_ = false;
};

}  // namespace Common
