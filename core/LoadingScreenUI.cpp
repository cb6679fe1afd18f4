/*
 * Runs the loading panel: enabling it fetches a tip and starts the title animation, and each frame
 * copies SceneController's progress to the bar. The first instance registers itself and outlives
 * scene changes. Labels and image are optional, so the values are kept in members as well.
 */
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
    if (loadingScreenTipsHandler) {
        loadingScreenTipsHandler->ShowRandomTip();
        if (engine::Text* tip = tipLabel.Get()) tip->text = loadingScreenTipsHandler->tipText;
    }
    // Until the first frame of the title comes, the label keeps the scene's text.
    if (engine::Text* title = loadingTitleLabel.Get(); title && !loadingTitleText.empty())
        title->text = loadingTitleText;
    StartRoutine(AsyncUpdateText());
}

void LoadingScreenUI::Update() {
    // Without a SceneController the bar reads as empty.
    const float status = SceneController::Instance ? SceneController::Instance->LoadinStatus01 : 0.0f;
    LoadingBar = std::clamp(status, 0.0f, 1.0f);
    if (engine::Image* bar = LoadingBarImage.Get()) bar->fillAmount = LoadingBar;
}

engine::Routine LoadingScreenUI::AsyncUpdateText() {
    for (;;) {
        co_await engine::WaitForSeconds{0.3f};
        loadingTitleText = m_textArray[static_cast<std::size_t>(m_textIndex)];
        // The index wraps after the last text, 0, 1, 2, 3, 0, so at 0.3 s a step one cycle takes
        // about 1.2 s.
        m_textIndex = (m_textIndex + 1) % static_cast<int>(m_textArray.size());
        if (engine::Text* title = loadingTitleLabel.Get()) title->text = loadingTitleText;
        engine::Log::Debug("==========> [AsyncUpdateText Called]");
    }
}
