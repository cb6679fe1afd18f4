#pragma once

#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "ui/IKeptDialog.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Common {

/// The endless revive offer after a death: an advert (three a run) or gems
/// at a rising price, within a 15-second countdown; giving up, or the
/// countdown running out, ends the run with its score. The level's screen
/// keeps one copy for every death of a run.
class ReviveDialog2 : public engine::Behaviour, public IKeptDialog {
public:
    static void Describe(engine::Fields<ReviveDialog2>& f);

    static constexpr float kTotalTime = 15;
    static constexpr int kMaxVideoRevives = 3;

    engine::Ref<engine::Text> m_lbCountDownTime;
    engine::Ref<engine::Image> m_ImgFill;
    engine::Ref<engine::GameObject> m_ObjBtnFree;
    engine::Ref<engine::GameObject> m_ObjBtnGem;
    engine::Ref<engine::Text> m_lbGemPrice;
    float m_ElapsedTime = 0;
    bool m_Stoped = false;
    int m_Price = 5;
    int m_LastSecond = 0;

    /// The gem price after `usedGemRevives` gem revives in this run.
    static int PriceAfter(int usedGemRevives);

    void Btn_FreeRevive();
    void Btn_GemRevive();
    void Btn_GiveUp();
    void StroeClosed();
    void GotoNextPage();
    void EndlessRevive();
    void Close();
    void KeepForReuse() override { kept_ = true; }
    void Reopen() override;
    /// One frame of the countdown, in scaled seconds.
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    /// The offer from its start: the countdown, the buttons and the price.
    void Open();

    engine::Subscription storeClosed_;
    bool closed_ = false;
    bool kept_ = false;
    bool opened_ = false;
    /// Counts the offers of a kept copy: an advert's answer is for the offer it was asked in.
    int offer_ = 0;
    /// The gem button's place beside the advert's, as the template has it.
    float gemX_ = 0;
};

}  // namespace Common
