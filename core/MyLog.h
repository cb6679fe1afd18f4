#pragma once

#include <string_view>

#include "engine/math/Vector3.h"

/// The game's logging front end. Info is a marker level that stays silent, so
/// the many step markers passed to it cost nothing and show nowhere.
class MyLog {
public:
    static void Info(std::string_view text);
    static void Info(std::string_view tag, const engine::Vector3& position);
    /// Information log, in the rich-text colour green.
    static void GreenInfo(std::string_view text);
    /// Information log, in the rich-text colour blue.
    static void BlueInfo(std::string_view text);
    /// The system log at error level under the tag "MyLog".
    static void Warn(std::string_view text);
    static void Error(std::string_view text);
};
