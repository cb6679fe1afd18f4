#pragma once

#include <functional>

#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "ui/TutorialType.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Common {

/// A dark cover with one see-through spotlight on a button and a pointing
/// hand; tapping the lit button does what the button would.
class TutorialDialog : public engine::Behaviour {
public:
    static void Describe(engine::Fields<TutorialDialog>& f);

    static constexpr float kScale = 1.15f;

    engine::Ref<engine::RectTransform> m_rtHand;
    engine::Ref<engine::RectTransform> m_rtUnmask;
    engine::Ref<engine::GameObject> m_ObjDescText;
    TutorialType m_TutorialType = TutorialType::Upgrade_Begin;
    engine::Sequence m_Seq;
    std::function<void()> m_OnClickAction;

    void ShowTutorial(TutorialType type, engine::RectTransform* posRectTransform, std::function<void()> action);
    void Btn_Unmask();
    void Btn_Close();

protected:
    void OnDestroy() override;

private:
    engine::Routine ShowUpgradeEndAfter(float seconds);
    void UpdateSizeAndPosByOtherRT(engine::RectTransform& target, const engine::Vector3& handOffset);
    void Close();
};

}  // namespace Common
