#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class RectTransform;
}  // namespace engine

namespace Common {

/// A slanted column of dialog buttons that slide in from the right one after another.
class MyBtnLayout : public engine::Behaviour {
public:
    static void Describe(engine::Fields<MyBtnLayout>& f);

    float m_Gap = 15;
    float m_ItemHeight = 90;
    float m_DelayItemTime = 0.1f;
    engine::Ref<engine::RectTransform> m_RectTransform;

    /// Places the active children and slides them in (on unscaled time: it runs while paused).
    void LayoutChildren();

protected:
    void Awake() override;
};

}  // namespace Common
