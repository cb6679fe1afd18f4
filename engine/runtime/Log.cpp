/*
 * Drops messages below a minimum level and passes the rest to a single replaceable sink, on the
 * caller's thread. Sink and level are created on first use, so logging works during static
 * initialisation.
 */
#include "engine/runtime/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {

void WriteToStderr(LogLevel level, std::string_view message) {
    // A string_view need not end in a null, so its length goes along as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = WriteToStderr;
    return sink;
}

LogLevel& CurrentMinimum() {
    static LogLevel level = LogLevel::Info;
    return level;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    // Relies on the levels being declared in rising severity.
    if (level < CurrentMinimum()) return;
    CurrentSink()(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    // Calling an empty std::function throws, so the default takes its place.
    CurrentSink() = sink ? std::move(sink) : Sink(WriteToStderr);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) { CurrentMinimum() = level; }

LogLevel Log::MinimumLevel() { return CurrentMinimum(); }

}  // namespace engine
