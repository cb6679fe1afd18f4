/*
 * Stacks the active children that have a RectTransform into a vertically centred, stepped column
 * and tweens them sideways into place. LayoutChildren collects the items first, because the
 * centring needs their number, then places each one and starts its delayed tween. It can be called
 * again at will, as every call measures and places afresh.
 */
#include "ui/MyBtnLayout.h"

#include <vector>

#include "engine/math/Ease.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Common {

void MyBtnLayout::Describe(engine::Fields<MyBtnLayout>& f) {
    f("m_Gap", &MyBtnLayout::m_Gap);
    f("m_ItemHeight", &MyBtnLayout::m_ItemHeight);
    f("m_DelayItemTime", &MyBtnLayout::m_DelayItemTime);
    f.Method("LayoutChildren", &MyBtnLayout::LayoutChildren);
}

void MyBtnLayout::Awake() { m_RectTransform = GetComponent<engine::RectTransform>(); }

void MyBtnLayout::LayoutChildren() {
    // A caller may lay out the buttons before Awake has run, so the reference is fetched here too.
    if (!m_RectTransform) m_RectTransform = GetComponent<engine::RectTransform>();
    std::vector<engine::RectTransform*> items;
    engine::Transform& self = transform();
    for (int i = 0; i < self.ChildCount(); ++i) {
        engine::GameObject& child = self.GetChild(i)->gameObject();
        // Hidden buttons take no slot, so visibility has to be settled before this call.
        if (!child.ActiveInHierarchy()) continue;
        if (engine::RectTransform* rt = engine::RectTransform::Of(child)) items.push_back(rt);
    }
    const int n = static_cast<int>(items.size());
    if (n == 0) return;
    const float H = m_RectTransform ? m_RectTransform->rect().height : 0.0f;
    const float h = m_ItemHeight;
    const float g = m_Gap;
    // Space left over above the column. With H 500, three items of 90 and gaps of 15 the column is
    // 300 tall and top is 100; a column taller than H gives a negative top and sticks out equally
    // at both ends.
    const float top = (H - n * h - (n - 1) * g) / 2;
    for (int i = 0; i < n; ++i) {
        engine::RectTransform* rt = items[static_cast<std::size_t>(i)];
        // This is where the slide begins; it ends 700 further left. With top 100, item 0 starts at
        // (744, -145) and item 1 at (689, -250), and they come to rest at x 44 and -11.
        const engine::Vector2 end{744.0f - 55.0f * i, -(h / 2 + top + i * (h + g))};
        rt->anchoredPosition = end;
        // A tween left from an earlier layout would fight the new one over x; SetTarget below is
        // what lets this call find it.
        engine::Tweens::KillTweensOf(rt);
        engine::Tweens::To([rt] { return rt->anchoredPosition.x; }, [rt](float x) { rt->anchoredPosition.x = x; },
                           end.x - 700.0f, 0.2f)
            .SetTarget(rt)
            .SetDelay(i * m_DelayItemTime)
            .SetEase(engine::Ease::OutCubic)
            .SetUpdate(true);
    }
}

}  // namespace Common
