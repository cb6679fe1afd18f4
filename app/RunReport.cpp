#include "app/RunReport.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/runtime/Log.h"

namespace app {

std::string RunReport::ToJson() const {
    nlohmann::ordered_json j;
    j["frames"] = frames;
    // Microseconds are plenty and keep 120 frames of 1/60 s at exactly 2.
    j["gameTime"] = std::round(gameTime * 1e6) / 1e6;
    j["scenes"] = scenes;
    j["firstStart"] = firstStart;
    j["level"] = level.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(level);
    return j.dump(2) + "\n";
}

bool RunReport::Write(const std::string& path) const {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << ToJson();
        out.flush();
        if (!out) {
            engine::Log::Error("Cannot write the report to " + temp);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        engine::Log::Error("Cannot write the report to " + path + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace app
