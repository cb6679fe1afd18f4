#include "ui/SettingCanvas.h"

#include <algorithm>
#include <cstddef>

#include "core/MyLog.h"
#include "core/OptionsHelper.h"
#include "core/SoundController.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/math/Ease.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/MyAndroid.h"

namespace Common {

namespace {

void ClickSound() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
}

}  // namespace

void SettingCanvas::Describe(engine::Fields<SettingCanvas>& f) {
    f("m_tContent", &SettingCanvas::m_tContent);
    f("m_MusicToggle", &SettingCanvas::m_MusicToggle);
    f("m_SoundToggle", &SettingCanvas::m_SoundToggle);
    f("m_ObjTextHigh", &SettingCanvas::m_ObjTextHigh);
    f("m_ObjTextNormal", &SettingCanvas::m_ObjTextNormal);
    f("m_lbId", &SettingCanvas::m_lbId);
    f("m_ObjQQ", &SettingCanvas::m_ObjQQ);
    f("m_ObjWx", &SettingCanvas::m_ObjWx);
    f.Method("Btn_Close", &SettingCanvas::Btn_Close);
    f.Method("Btn_Music", &SettingCanvas::Btn_Music);
    f.Method("Btn_Sound", &SettingCanvas::Btn_Sound);
    f.Method("Btn_GraphicsQuality", &SettingCanvas::Btn_GraphicsQuality);
    f.Method("Btn_Yinsi", &SettingCanvas::Btn_Yinsi);
    f.Method("Btn_FuWu", &SettingCanvas::Btn_FuWu);
}

std::string SettingCanvas::MaskedId(const std::string& id) {
    if (id.empty()) return id;
    // Count whole UTF-8 characters so that the cut never splits one.
    auto isLead = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    const auto characters = static_cast<std::size_t>(std::count_if(id.begin(), id.end(), isLead));
    const std::size_t keep = std::min<std::size_t>(4, characters / 2);
    std::size_t end = 0;
    for (std::size_t seen = 0; end < id.size(); ++end) {
        if (!isLead(id[end])) continue;
        if (seen == keep) break;
        ++seen;
    }
    return id.substr(0, end) + "****";
}

void SettingCanvas::Awake() {
    if (m_tContent) m_tContent->transform().SetLocalScale(engine::Vector3::zero());
}

void SettingCanvas::Start() {
    MyAndroid::ShowSingleDialogAd();
    MyAndroid::Report("open_setting");
    if (m_tContent) engine::Tweens::Scale(m_tContent->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    if (m_MusicToggle) m_MusicToggle->SetIsOnWithoutNotify(!OptionsHelper::GetBool("musicIsMuted", false));
    if (m_SoundToggle) m_SoundToggle->SetIsOnWithoutNotify(!OptionsHelper::GetBool("soundFxIsMuted", false));
    m_High = OptionsHelper::UseShadowsAndroid();
    ShowQualityLabel();
    if (m_lbId) {
        m_lbId->supportRichText = false;
        m_lbId->text = "用户id:" + MaskedId(OptionsHelper::LoginUserId());
    }
    if (m_ObjWx) m_ObjWx->SetActive(false);
    if (m_ObjQQ) m_ObjQQ->SetActive(false);
}

void SettingCanvas::ShowQualityLabel() {
    if (m_ObjTextHigh) m_ObjTextHigh->SetActive(m_High);
    if (m_ObjTextNormal) m_ObjTextNormal->SetActive(!m_High);
}

void SettingCanvas::Btn_Music() {
    const bool on = m_MusicToggle && m_MusicToggle->IsOn();
    MyLog::Info(std::string("是否静音???:") + (on ? "False" : "True"));
    if (SoundController::Instance) SoundController::Instance->MuteMusic(!on);
    ClickSound();
}

void SettingCanvas::Btn_Sound() {
    const bool on = m_SoundToggle && m_SoundToggle->IsOn();
    if (SoundController::Instance) SoundController::Instance->MuteSoundFx(!on);
    ClickSound();
}

void SettingCanvas::Btn_GraphicsQuality() {
    ClickSound();
    m_High = !m_High;
    ShowQualityLabel();
    OptionsHelper::SetUseShadowsAndroid(m_High);
    engine::QualitySettings::SetQualityLevel(m_High ? 2 : 0);
}

void SettingCanvas::Btn_Yinsi() {
    ClickSound();
    MyAndroid::ShowYinSi();
}

void SettingCanvas::Btn_FuWu() {
    ClickSound();
    MyAndroid::ShowFuWuXieYi();
}

void SettingCanvas::Btn_Close() {
    ClickSound();
    engine::World::Current().Destroy(&gameObject());
}

}  // namespace Common
