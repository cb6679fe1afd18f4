#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/runtime/LogLevel.h"

namespace engine {

/// The engine log. Everything goes through one sink (stderr by default) so
/// tests can capture what was said and the executable can redirect it.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    /// Replaces the sink; an empty sink restores the default one. Returns the previous sink.
    static Sink SetSink(Sink sink);
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
};

}  // namespace engine
