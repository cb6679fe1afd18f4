#pragma once

#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Debug hooks, silent in the released game.
class D {
public:
    static constexpr bool IsDebug = false;

    static void Log(std::string_view) {}
    static void LogError(std::string_view) {}
    static void DrawLine(const engine::Vector3&, const engine::Vector3&, const engine::Color&) {}
    static void DrawRay(const engine::Vector3&, const engine::Vector3&, const engine::Color&) {}
    static void ShowToastMessage(std::string_view, int) {}
    static void PrintHierarcy(const engine::Transform&) {}
    static void PrintHierarcy(const engine::GameObject&) {}
    /// A short system toast of the host's; nothing is shown without an Android host.
    static void ShowAndroidToastMessage(std::string_view) {}
};
