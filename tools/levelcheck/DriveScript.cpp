#include "tools/levelcheck/DriveScript.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

bool SetControl(DriveScript::Step& step, const std::string& name) {
    if (name == "gas") {
        step.gas = true;
    } else if (name == "brake") {
        step.brake = true;
    } else if (name == "flipf") {
        step.flipForward = true;
    } else if (name == "flipb") {
        step.flipBackward = true;
    } else if (name != "none") {
        return false;
    }
    return true;
}

}  // namespace

std::optional<DriveScript> DriveScript::Parse(const std::string& text, std::string& error) {
    DriveScript script;
    std::stringstream steps(text);
    std::string item;
    while (std::getline(steps, item, ';')) {
        if (item.empty()) continue;
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos) {
            error = "step without a time: " + item;
            return std::nullopt;
        }
        const std::string timeText = item.substr(0, colon);
        char* end = nullptr;
        const float time = std::strtof(timeText.c_str(), &end);
        if (timeText.empty() || *end != '\0' || !std::isfinite(time) || time < 0) {
            error = "bad time: " + timeText;
            return std::nullopt;
        }
        if (!script.steps_.empty() && time < script.steps_.back().time) {
            error = "times go backwards at " + timeText;
            return std::nullopt;
        }
        Step step;
        step.time = time;
        std::stringstream controls(item.substr(colon + 1));
        std::string control;
        while (std::getline(controls, control, '+')) {
            if (!SetControl(step, control)) {
                error = "unknown control: " + control;
                return std::nullopt;
            }
        }
        script.steps_.push_back(step);
    }
    if (script.steps_.empty()) {
        error = "empty script";
        return std::nullopt;
    }
    return script;
}

DriveScript::Step DriveScript::At(float time) const {
    Step held;
    for (const Step& step : steps_) {
        if (step.time > time) break;
        held = step;
    }
    return held;
}
