#pragma once

#include <array>
#include <string>

#include "core/LoadingScreenTipsHandler.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

/// The full-screen loading panel: an animated title, a progress bar and a
/// tip. It keeps its texts and bar value and shows them on its canvas's
/// filled bar image and labels, when the scene gives them.
class LoadingScreenUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LoadingScreenUI>& f) {
        f("loadingScreenTipsHandler", &LoadingScreenUI::loadingScreenTipsHandler);
        f("LoadingBarImage", &LoadingScreenUI::LoadingBarImage);
        f("loadingTitleLabel", &LoadingScreenUI::loadingTitleLabel);
        f("tipLabel", &LoadingScreenUI::tipLabel);
    }

    static LoadingScreenUI* Instance;

    engine::Ref<LoadingScreenTipsHandler> loadingScreenTipsHandler;
    /// The bar's fill amount, 0 to 1.
    float LoadingBar = 0;
    std::string loadingTitleText;
    std::array<std::string, 4> m_textArray = {"加载中", "加载中.", "加载中..", "加载中..."};
    int m_textIndex = 0;
    engine::Ref<engine::Image> LoadingBarImage;
    engine::Ref<engine::Text> loadingTitleLabel;
    engine::Ref<engine::Text> tipLabel;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine AsyncUpdateText();
};
