#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Template.h"
#include "services/IDialogHost.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Common {

/// The dialog host: every dialog is a copy of its template under this
/// object, on top of those already open. There is no queue: each request
/// makes one more copy.
class DialogMgr : public engine::Behaviour, public IDialogHost {
public:
    static void Describe(engine::Fields<DialogMgr>& f);
    static DialogMgr* instance;

    /// The new copy, last among the host's children (drawn on top); null without a template.
    engine::GameObject* ShowDialog(const engine::Template* dialogTemplate);
    /// A copy made now and hidden, for ShowPrepared to show later without making anything; its
    /// IKeptDialog hides it again when it closes. Null without a template.
    engine::GameObject* PrepareDialog(const engine::Template* dialogTemplate);
    /// A copy from PrepareDialog shown on top of those open, started over.
    void ShowPrepared(engine::GameObject& dialog);
    /// Flies the coin (gem) icons from a screen point to the centre of a counter.
    void ShowCoinAnim(const engine::Vector2& fromScreenPos, engine::RectTransform* rtCoin);
    void ShowGemAnim(const engine::Vector2& fromScreenPos, engine::RectTransform* rtGem);
    /// The centre of a rectangle on an overlay canvas, in screen pixels.
    static engine::Vector2 ScreenCentre(engine::RectTransform& rt);
    /// The login's dialogs, from the template registry.
    engine::GameObject* ShowServiceDialog(ServiceDialog dialog) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowFlight(const engine::Template* dialogTemplate, const engine::Vector2& from, engine::RectTransform* to);
};

}  // namespace Common
