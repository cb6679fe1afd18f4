#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Common {

/// On the upgrade window's advert button: while the tutorial lights it, the
/// advert icon hides and the label moves to the middle, so it reads as free.
class TutorialUpgradeComp : public engine::Behaviour {
public:
    static void Describe(engine::Fields<TutorialUpgradeComp>& f);

    engine::Ref<engine::RectTransform> m_rtText;
    engine::Ref<engine::GameObject> m_ObjVideoFlag;
    engine::Vector2 m_OldPosition;

    void MoveToCenterAndHideImage();
    void RestoreTextPositionAndShowImage();
};

}  // namespace Common
