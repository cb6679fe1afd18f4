#pragma once

#include <array>
#include <string>

#include "core/LoadingScreenTipsHandler.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

/// The full-screen loading panel: an animated title, a progress bar and a
/// tip. It keeps its texts and bar value; drawing them is the UI's job.
class LoadingScreenUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LoadingScreenUI>& f) {
        f("loadingScreenTipsHandler", &LoadingScreenUI::loadingScreenTipsHandler);
    }

    static LoadingScreenUI* Instance;

    engine::Ref<LoadingScreenTipsHandler> loadingScreenTipsHandler;
    /// The bar's fill amount, 0 to 1.
    float LoadingBar = 0;
    std::string loadingTitleText;
    std::array<std::string, 4> m_textArray = {"加载中", "加载中.", "加载中..", "加载中..."};
    int m_textIndex = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine AsyncUpdateText();
};
