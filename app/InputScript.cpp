#include "app/InputScript.h"

#include <cmath>
#include <cstdlib>

namespace app {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

bool ParseTime(const std::string& text, double& out) {
    if (text.empty() || text.size() > 32) return false;
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != '.') return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out) && out >= 0;
}

bool ValidButtonName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    if (text.size() > 64 * 1024) {
        error = "the input script is longer than 64 KiB";
        return std::nullopt;
    }
    double previous = 0;
    for (const std::string& entry : Split(text, ';')) {
        if (entry.empty()) continue;  // a trailing ';' is harmless
        const auto colon = entry.find(':');
        if (colon == std::string::npos) {
            error = "input step \"" + entry + "\" needs TIME:CONTROLS";
            return std::nullopt;
        }
        Step step;
        if (!ParseTime(entry.substr(0, colon), step.time)) {
            error = "input step \"" + entry + "\" has no valid time in seconds";
            return std::nullopt;
        }
        if (step.time < previous) {
            error = "input step \"" + entry + "\" goes back in time";
            return std::nullopt;
        }
        previous = step.time;
        const std::string what = entry.substr(colon + 1);
        if (what.rfind("click=", 0) == 0) {
            step.click = what.substr(6);
            if (!ValidButtonName(step.click)) {
                error = "input step \"" + entry + "\" needs a button name after click=";
                return std::nullopt;
            }
        } else {
            step.setsControls = true;
            for (const std::string& control : Split(what, '+')) {
                if (control == "gas") {
                    step.controls.gas = true;
                } else if (control == "brake") {
                    step.controls.brake = true;
                } else if (control == "flipf") {
                    step.controls.flipForward = true;
                } else if (control == "flipb") {
                    step.controls.flipBackward = true;
                } else if (control != "none") {
                    error = "unknown control \"" + control + "\" in input step \"" + entry +
                            "\" (gas, brake, flipf, flipb, none, click=NAME)";
                    return std::nullopt;
                }
            }
        }
        script.steps_.push_back(std::move(step));
    }
    return script;
}

HeldControls InputScript::ControlsAt(double time) const {
    HeldControls held;
    for (const Step& step : steps_) {
        if (step.time > time) break;
        if (step.setsControls) held = step.controls;
    }
    return held;
}

void InputScript::TakeDueClicks(double time, std::vector<std::string>& out) {
    out.clear();
    while (nextClick_ < steps_.size() && steps_[nextClick_].time <= time) {
        if (!steps_[nextClick_].click.empty()) out.push_back(steps_[nextClick_].click);
        ++nextClick_;
    }
}

}  // namespace app
