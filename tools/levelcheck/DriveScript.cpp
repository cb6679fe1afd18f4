/*
 * Turns script text into a list of timed steps, looks up the step in force at a moment, and
 * derives altered copies and simple counts from the list. Parse refuses times that go backwards,
 * and the methods that move steps keep them in order, which At depends on because it stops at the
 * first later step. The altering methods work on copies and leave the script they are called on
 * unchanged.
 */
#include "tools/levelcheck/DriveScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Adds one control to those already set on the step, so names joined by '+' build up. The word
// none is accepted and sets nothing; an empty or unknown name is refused.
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
        // A trailing or doubled ';' is tolerated.
        if (item.empty()) continue;
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos) {
            error = "step without a time: " + item;
            return std::nullopt;
        }
        const std::string timeText = item.substr(0, colon);
        char* end = nullptr;
        const float time = std::strtof(timeText.c_str(), &end);
        // The whole text must be a number: \"3.2s\" stops at the s and is refused, as are infinity
        // and NaN, which strtof itself accepts.
        if (timeText.empty() || *end != '\0' || !std::isfinite(time) || time < 0) {
            error = "bad time: " + timeText;
            return std::nullopt;
        }
        // Equal times pass; At then uses the later of the two steps.
        if (!script.steps_.empty() && time < script.steps_.back().time) {
            error = "times go backwards at " + timeText;
            return std::nullopt;
        }
        Step step;
        step.time = time;
        std::stringstream controls(item.substr(colon + 1));
        std::string control;
        // Nothing after the colon gives no names to read, so \"5:\" means the same as \"5:none\".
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

// Takes the last step whose time is not after the one asked for. With
// \"0:gas;3.2:gas+flipb;4:gas\", 3.5 gives the step of 3.2 and exactly 4 gives the last one.
DriveScript::Step DriveScript::At(float time) const {
    Step held;
    for (const Step& step : steps_) {
        if (step.time > time) break;
        held = step;
    }
    return held;
}

namespace {

// Three decimals without the trailing zeros: 3.200 becomes 3.2 and 4.000 becomes 4. The point
// stops the trimming, so 10.000 keeps the zero of its 10.
std::string TimeText(float time) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(time));
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

// Leaves the time out of the comparison.
bool SameControls(const DriveScript::Step& a, const DriveScript::Step& b) {
    return a.gas == b.gas && a.brake == b.brake && a.flipForward == b.flipForward && a.flipBackward == b.flipBackward;
}

}  // namespace

std::string DriveScript::ToText() const {
    std::string out;
    for (const Step& step : steps_) {
        if (!out.empty()) out += ';';
        out += TimeText(step.time) + ':';
        std::string controls;
        auto add = [&](bool held, const char* name) {
            if (!held) return;
            if (!controls.empty()) controls += '+';
            controls += name;
        };
        add(step.gas, "gas");
        add(step.brake, "brake");
        add(step.flipForward, "flipf");
        add(step.flipBackward, "flipb");
        // Released controls are written as a word, so the step stays explicit in the text.
        out += controls.empty() ? "none" : controls;
    }
    return out;
}

DriveScript DriveScript::Shifted(float delta) const {
    DriveScript out = *this;
    float earliest = 0;
    for (Step& step : out.steps_) {
        // Steps at 0 stay put, and the others are held back by the new time of the step before.
        // Moving 0, 0.3 and 0.5 by -0.4 gives 0, 0 and 0.1.
        if (step.time > 0) step.time = std::max(earliest, step.time + delta);
        earliest = step.time;
    }
    return out;
}

DriveScript DriveScript::Jittered(std::mt19937& random, float spread) const {
    DriveScript out = *this;
    float earliest = 0;
    for (Step& step : out.steps_) {
        // From the generator's raw words, which the standard fixes, so that a
        // seed draws the same everywhere.
        const double unit = static_cast<double>(random()) / 4294967296.0;
        // Maps a draw from [0, 1) to an offset around zero: 0.75 with a spread of 0.1 gives +0.05
        // s. A step at 0 uses up a draw as well, though it does not move.
        if (step.time > 0) step.time = std::max(earliest, step.time + static_cast<float>((2 * unit - 1) * spread));
        earliest = step.time;
    }
    return out;
}

DriveScript DriveScript::WithGasLift(float at, float length) const {
    // Both ends of the lift become steps, so the second one brings back whatever the script holds
    // by then: \"0:gas\" lifted at 2 for 0.5 s becomes \"0:gas;2:none;2.5:gas\".
    std::vector<float> times{at, at + length};
    for (const Step& step : steps_) times.push_back(step.time);
    std::sort(times.begin(), times.end());
    // Removes repeated times, which unique can do because the list is sorted. Steps sharing a time
    // merge into the last of them, the one At returns.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    DriveScript out;
    for (const float time : times) {
        Step step = At(time);
        step.time = time;
        // Steps of the script that fall inside the lift lose their gas too; the end itself is
        // excluded.
        if (time >= at && time < at + length) step.gas = false;
        out.steps_.push_back(step);
    }
    return out;
}

int DriveScript::DistinctControls() const {
    bool gas = false, brake = false, flipForward = false, flipBackward = false;
    for (const Step& step : steps_) {
        gas |= step.gas;
        brake |= step.brake;
        flipForward |= step.flipForward;
        flipBackward |= step.flipBackward;
    }
    return int(gas) + int(brake) + int(flipForward) + int(flipBackward);
}

// The first step has none before it to compare with and is skipped. In
// \"0:gas;3.2:gas+flipb;4:gas\" the change at 3.2 counts and the return to gas at 4 does not,
// which gives 1. Letting go of everything counts as a change.
int DriveScript::TimedWindows() const {
    Step gasAlone;
    gasAlone.gas = true;
    int windows = 0;
    for (std::size_t i = 1; i < steps_.size(); ++i)
        if (steps_[i].time > 0 && !SameControls(steps_[i], steps_[i - 1]) && !SameControls(steps_[i], gasAlone))
            ++windows;
    return windows;
}
