#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace Common {

/// The settings dialog: music, sound effects, graphics quality, the legal
/// pages and the player's id in a shortened form.
class SettingCanvas : public engine::Behaviour {
public:
    static void Describe(engine::Fields<SettingCanvas>& f);

    engine::Ref<engine::GameObject> m_tContent;
    engine::Ref<engine::Toggle> m_MusicToggle;
    engine::Ref<engine::Toggle> m_SoundToggle;
    engine::Ref<engine::GameObject> m_ObjTextHigh;
    engine::Ref<engine::GameObject> m_ObjTextNormal;
    engine::Ref<engine::Text> m_lbId;
    engine::Ref<engine::GameObject> m_ObjQQ;
    engine::Ref<engine::GameObject> m_ObjWx;
    bool m_High = false;

    /// The login id is the only credential the server checks: show its first
    /// characters (at most 4, at most half of it) and "****".
    static std::string MaskedId(const std::string& id);

    void Btn_Close();
    void Btn_Music();
    void Btn_Sound();
    void Btn_GraphicsQuality();
    void Btn_Yinsi();
    void Btn_FuWu();

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowQualityLabel();
};

}  // namespace Common
