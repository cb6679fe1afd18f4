#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

/// The special road part or cinematic piece the car entered last.
class EndlessAnalyticsManager : public engine::Behaviour {
public:
    static EndlessAnalyticsManager* Instance;

    std::string templateName;
    float templateStart = 0;
    float templateEnd = 0;

    void SetTemplateValues(const std::string& name, float start, float end);
    /// The piece's name when x lies strictly inside it, else "none".
    std::string CheckIfPlayerIsInTemplate(float playerX) const;

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
