#include "core/LoadingScreenUI.h"

#include <algorithm>

#include "core/SceneController.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/World.h"

LoadingScreenUI* LoadingScreenUI::Instance = nullptr;

void LoadingScreenUI::Awake() {
    engine::Log::Debug("===> [LoadingScreenUI] Awake");
    // A later copy is neither registered nor destroyed.
    if (Instance) return;
    Instance = this;
    engine::World::Current().DontDestroyOnLoad(gameObject());
}

void LoadingScreenUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LoadingScreenUI::OnEnable() {
    if (loadingScreenTipsHandler) loadingScreenTipsHandler->ShowRandomTip();
    StartRoutine(AsyncUpdateText());
}

void LoadingScreenUI::Update() {
    const float status = SceneController::Instance ? SceneController::Instance->LoadinStatus01 : 0.0f;
    LoadingBar = std::clamp(status, 0.0f, 1.0f);
}

engine::Routine LoadingScreenUI::AsyncUpdateText() {
    for (;;) {
        co_await engine::WaitForSeconds{0.3f};
        loadingTitleText = m_textArray[static_cast<std::size_t>(m_textIndex)];
        m_textIndex = (m_textIndex + 1) % static_cast<int>(m_textArray.size());
        engine::Log::Debug("==========> [AsyncUpdateText Called]");
    }
}
