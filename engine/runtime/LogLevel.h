#pragma once

namespace engine {

/// Severity of a log line; lines below the minimum level are dropped.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

}  // namespace engine
