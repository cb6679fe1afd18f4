/*
 * Swaps in a log sink that stores a copy of each line it receives, and puts the earlier sink and
 * level back on destruction, so nested captures must end in reverse order.
 */
#include "engine/runtime/LogCapture.h"

namespace engine {

LogCapture::LogCapture() : previousLevel_(Log::MinimumLevel()) {
    previousSink_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
    Log::SetMinimumLevel(LogLevel::Debug);
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previousSink_));
    Log::SetMinimumLevel(previousLevel_);
}

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
    for (const Line& line : lines_) {
        // Relies on the numeric order of LogLevel: asking for Warning also matches Error.
        if (line.level >= level && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const Line& line : lines_) n += line.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
