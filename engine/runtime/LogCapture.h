#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Log.h"

namespace engine {

/// Collects every log line while it lives (down to Debug), then restores the
/// previous sink and level. Used by tests and by tools that report errors.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    /// True when some line at `level` or above contains `fragment`.
    bool Contains(std::string_view fragment, LogLevel level = LogLevel::Debug) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previousSink_;
    LogLevel previousLevel_;
};

}  // namespace engine
