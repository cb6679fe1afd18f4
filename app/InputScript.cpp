/*
 * Turns the text of a timed script into a list of steps and plays it back by game time. Parse cuts
 * the text into entries, checks each with the small parsers above it and gives up at the first bad
 * one. It keeps the times in order, which the playback methods rely on to stop at the first step
 * still to come. ControlsAt keeps no state, while TakeDueClicks and TakeDueUiSteps move one shared
 * cursor, so a caller should drain a script through just one of those two.
 */
#include "app/InputScript.h"

#include <cmath>
#include <cstdlib>

namespace app {
namespace {

// Keeps empty parts and gives at least one: "a;;b" becomes "a", "", "b", and an empty text a
// single "". Callers decide what an empty part means.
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

// The character test comes first because strtod alone would also take signs, spaces, exponents,
// hex and "inf". "1.2.3" gets past it, but strtod stops after "1.2" and the end test refuses it; a
// lone "." converts nothing and fails the same way. `out` may be written even when the result is
// false.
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
    // Unsigned, so that the bytes of UTF-8 names, 0x80 and above, do not turn negative and pass
    // for control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

// A name and what follows its first ':' ("Map:0.5"), the name valid.
bool SplitTarget(const std::string& what, std::string& name, std::string& value) {
    // Cutting at the first ':' means a name cannot contain one but the value can: "Name:a:b" gives
    // "Name" and "a:b". Only the name is checked here; the value is left to the caller.
    const auto colon = what.find(':');
    if (colon == std::string::npos) return false;
    name = what.substr(0, colon);
    value = what.substr(colon + 1);
    return ValidButtonName(name);
}

bool ParsePosition(const std::string& text, float& out) {
    double value = 0;
    // ParseTime already refuses signs, so only the upper bound is left to test.
    if (!ParseTime(text, value) || value > 1) return false;
    out = static_cast<float>(value);
    return true;
}

// A signed number within [-limit, limit], the whole text.
bool ParseSigned(const std::string& text, float limit, float& out) {
    if (text.empty() || text.size() > 32) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // NaN compares false with the limit, so it needs the isfinite test. Unlike ParseTime, this
    // lets strtod's signs and exponents through: "-0.2" and "1e-1" both pass.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || std::fabs(value) > limit) return false;
    out = static_cast<float>(value);
    return true;
}

// "A,B" as two signed numbers within the limit.
bool ParsePair(const std::string& text, float limit, float& a, float& b) {
    // With a second comma, as in "1,2,3", the rest "2,3" fails as a number. `a` may already be set
    // when `b` fails.
    const auto comma = text.find(',');
    return comma != std::string::npos && ParseSigned(text.substr(0, comma), limit, a) &&
           ParseSigned(text.substr(comma + 1), limit, b);
}

bool ValidTypedText(const std::string& text) {
    // Empty text is allowed, unlike an empty name: "type=Name:" is a valid step.
    if (text.size() > 256) return false;
    // Control characters would end the line a player types; the field filters everything else.
    for (unsigned char c : text)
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
        // Only the first ':' ends the time, so "5:scroll=Map:0.5" leaves "scroll=Map:0.5" for the
        // step.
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
        // Equal times pass, so several steps can fall on one moment and keep their written order.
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
            // A click is stored twice, in `click` for TakeDueClicks and in `ui` for
            // TakeDueUiSteps, so either method finds it.
            step.ui = UiStep{UiStep::Kind::Click, step.click, 0, {}};
        } else if (what.rfind("scroll=", 0) == 0) {
            UiStep ui{UiStep::Kind::Scroll, {}, 0, {}};
            std::string value;
            if (!SplitTarget(what.substr(7), ui.name, value) || !ParsePosition(value, ui.position)) {
                error = "input step \"" + entry + "\" needs scroll=NAME:X with X from 0 to 1";
                return std::nullopt;
            }
            step.ui = std::move(ui);
        } else if (what.rfind("drag=", 0) == 0) {
            UiStep ui{UiStep::Kind::Drag, {}, 0, {}};
            const std::string value = what.substr(5);
            const auto colon = value.find(':');
            // ParsePair allows -1 to 1 for both pairs, so the start point needs its own test
            // against negatives. "0.5,0.5:-0.2,0" gives x and y 0.5, dx -0.2 and dy 0.
            if (colon == std::string::npos || !ParsePair(value.substr(0, colon), 1, ui.x, ui.y) ||
                !ParsePair(value.substr(colon + 1), 1, ui.dx, ui.dy) || ui.x < 0 || ui.y < 0) {
                error = "input step \"" + entry + "\" needs drag=X,Y:DX,DY (X, Y from 0 to 1, DX, DY from -1 to 1)";
                return std::nullopt;
            }
            step.ui = std::move(ui);
        } else if (what.rfind("wheel=", 0) == 0) {
            UiStep ui{UiStep::Kind::Wheel, {}, 0, {}};
            if (!ParseSigned(what.substr(6), 100, ui.dx)) {
                error = "input step \"" + entry + "\" needs wheel=STEPS (from -100 to 100)";
                return std::nullopt;
            }
            step.ui = std::move(ui);
        } else if (what.rfind("type=", 0) == 0) {
            UiStep ui{UiStep::Kind::Type, {}, 0, {}};
            if (!SplitTarget(what.substr(5), ui.name, ui.text) || !ValidTypedText(ui.text)) {
                error = "input step \"" + entry + "\" needs type=NAME:TEXT (at most 256 bytes, no control characters)";
                return std::nullopt;
            }
            step.ui = std::move(ui);
        } else {
            step.setsControls = true;
            // Every step starts with all controls released, so it replaces the held set rather
            // than adding to it: "0:gas;2:brake" lets go of the gas at 2. "none" sets nothing,
            // which is a release. An empty part, as in "3:" or "gas+", is refused as an unknown
            // control.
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
                            "\" (gas, brake, flipf, flipb, none, click=NAME, scroll=NAME:X, type=NAME:TEXT, "
                            "drag=X,Y:DX,DY, "
                            "wheel=STEPS)";
                    return std::nullopt;
                }
            }
        }
        script.steps_.push_back(std::move(step));
    }
    return script;
}

// Scans from the start on each call, so times may be asked in any order. With
// "0:gas;2.5:gas+flipf;3:none", 2.7 gives gas and flipForward, and exactly 3 gives nothing held.
// Before the first step nothing is held either.
HeldControls InputScript::ControlsAt(double time) const {
    HeldControls held;
    for (const Step& step : steps_) {
        if (step.time > time) break;
        if (step.setsControls) held = step.controls;
    }
    return held;
}

// The cursor also moves past steps that are not clicks, so a scroll passed over here is not
// returned by a later TakeDueUiSteps.
void InputScript::TakeDueClicks(double time, std::vector<std::string>& out) {
    out.clear();
    while (nextClick_ < steps_.size() && steps_[nextClick_].time <= time) {
        if (!steps_[nextClick_].click.empty()) out.push_back(steps_[nextClick_].click);
        ++nextClick_;
    }
}

// A late call catches up: with steps at 1, 1.5 and 4, a call at 2 returns the first two, and a
// second call at 2 returns none. Steps that only set controls are passed over, as ControlsAt reads
// them without the cursor.
void InputScript::TakeDueUiSteps(double time, std::vector<UiStep>& out) {
    out.clear();
    while (nextClick_ < steps_.size() && steps_[nextClick_].time <= time) {
        if (steps_[nextClick_].ui) out.push_back(*steps_[nextClick_].ui);
        ++nextClick_;
    }
}

}  // namespace app
