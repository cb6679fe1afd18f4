#pragma once

#include <string>

#include "engine/runtime/Routine.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "ui/AwardType.h"

namespace engine {
template <class T>
class Fields;
class RectTransform;
class Text;
class GameObject;
}  // namespace engine

namespace Common {

/// Short messages: one text toast at a time (a new one replaces the running
/// one at once) and "+N" coin or gem toasts, each on its own copy.
class ToastMgr : public engine::Behaviour {
public:
    static void Describe(engine::Fields<ToastMgr>& f);
    static ToastMgr* instance;
    /// Whether the host asks for the start notice; taken from the host-services object when the toasts start.
    static bool showStartNotice;
    /// The start notice has been shown (once per run).
    static bool FirstInited;
    /// The start notice unasked and not shown, as in a fresh process.
    static void ResetStatics();

    engine::AssetRef<engine::Template> pf_CoinOrGemToast;
    engine::Ref<engine::RectTransform> m_BgTransform;
    engine::Ref<engine::Text> m_LbMsg;
    engine::Ref<engine::GameObject> m_ObjJkyxzg;
    engine::AssetRef<engine::Sprite> m_SpCoin;
    engine::AssetRef<engine::Sprite> m_SpGem;
    engine::Tween m_Tween;
    bool bAniming = false;

    void Tip(const std::string& msg);
    /// The copy made (for tests); null without a template.
    engine::GameObject* ToastCoinOrGem(AwardType awardType, int count);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine HideNoticeLater();
};

}  // namespace Common
