#pragma once

#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Common {

/// The checkpoint revive offer after a defeat: free revives by the level's
/// difficulty, then a video or gems, within a 15-second countdown.
class ReviveDialog1 : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ReviveDialog1>& f);

    static constexpr float kTotalTime = 15;
    static constexpr int kRevivePrice = 5;

    engine::Ref<engine::Text> m_lbCountDownTime;
    engine::Ref<engine::Image> m_ImgFill;
    engine::Ref<engine::RectTransform> m_rtBtnTutorial;
    engine::Ref<engine::GameObject> m_ObjNormalState;
    engine::Ref<engine::RectTransform> m_rtBtnVideo;
    engine::Ref<engine::RectTransform> m_rtBtnGem;
    engine::Ref<engine::RectTransform> m_rtFreeBtn;
    engine::Ref<engine::Text> m_lbRestFreeCount;
    float m_ElapsedTime = 0;
    /// The countdown is halted (tutorial shown, store open, timed out).
    bool m_Stoped = false;
    int m_LastSecond = 0;

    void Btn_FreeRevive();
    void Btn_VideoRevive();
    void Btn_GemRevive();
    void Btn_GiveUp();
    /// Ends the offer: the event's end in a daily event, else the fail dialog.
    void GotoNextPage();
    /// The store closed: the countdown resumes.
    void StroeClosed();
    /// One frame of the countdown, in scaled seconds.
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    /// The countdown at its start and the buttons of the offer, or of the spotlight tutorial.
    void ShowOffer();
    void Close();

    engine::Subscription storeClosed_;
    bool offerShown_ = false;
    bool tutorialPending_ = false;
};

}  // namespace Common
