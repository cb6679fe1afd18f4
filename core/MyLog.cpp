#include "core/MyLog.h"

#include <string>

#include "engine/runtime/Log.h"

void MyLog::Info(std::string_view) {}

void MyLog::Info(std::string_view, const engine::Vector3&) {}

void MyLog::GreenInfo(std::string_view text) { engine::Log::Info("<color=#00FF00>" + std::string(text) + "</color>"); }

void MyLog::BlueInfo(std::string_view text) { engine::Log::Info("<color=#0000FF>" + std::string(text) + "</color>"); }

void MyLog::Warn(std::string_view text) {
    // The engine log has no tags; the tag leads the line so that a filter on it still works.
    engine::Log::Error("MyLog: " + std::string(text));
}

void MyLog::Error(std::string_view text) { engine::Log::Error(text); }
