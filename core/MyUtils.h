#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {
class Transform;
}

namespace Pellawin {

/// Platform tests, JSON getters with defaults and paths.
class MyUtils {
public:
    /// The platform the game is built for (build constants).
    static constexpr bool IsAndroid() { return true; }
    static constexpr bool IsIOS() { return false; }
    static constexpr bool IsPC() { return false; }

    /// The member `key` of a JSON object as the type, else `defaultValue`: when
    /// `json` is no object, lacks the key, or the value does not convert
    /// exactly (an integer out of range, a fraction, a word that is no number).
    static int TryGetInt(const nlohmann::json& json, std::string_view key, int defaultValue);
    /// true/false, or the strings "true"/"false" in any case.
    static bool TryGetBool(const nlohmann::json& json, std::string_view key, bool defaultValue);
    /// A string as it is; a number or a boolean as its JSON text.
    static std::string TryGetString(const nlohmann::json& json, std::string_view key, std::string_view defaultValue);

    /// Destroys every child object, last child first.
    static void RemoveChildren(engine::Transform& transform);
    /// "Assets" joined with `relative`.
    static std::string GetPathFromAssets(std::string_view relative);
    /// The game's data folder (its resources) joined with `relative`.
    static std::string GetAbsoulePath(std::string_view relative);
    /// The persistent data folder, without a trailing separator; the save file is this + "/data.dat".
    static std::string DataFolder();
    /// The folder of the ghost files: the persistent data folder joined with "Drives".
    static std::string DriversFolder();

    static void Debug_PauseEditor() {}
};

}  // namespace Pellawin
