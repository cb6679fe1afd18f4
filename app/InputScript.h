#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// The controls an automation script holds at a moment.
struct HeldControls {
    bool gas = false;
    bool brake = false;
    bool flipForward = false;
    bool flipBackward = false;
    bool operator==(const HeldControls&) const = default;
};

/// A timeline of held controls and UI clicks, in seconds of game time:
/// "0:gas;2.5:gas+flipf;3:none;4.0:click=BtnNext". Each step holds its
/// controls until the next step that names controls; a click step presses a
/// button once and leaves the held controls as they were.
class InputScript {
public:
    struct Step {
        double time = 0;
        bool setsControls = false;
        HeldControls controls;
        std::string click;  ///< object name of a button to press, "" for none
    };

    /// Parses the text; on failure returns nullopt and sets `error`. Times
    /// must be finite, non-negative and never decrease.
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);

    /// The controls held at `time`.
    HeldControls ControlsAt(double time) const;
    /// Clicks whose time has come since the last call, in order; each once.
    /// Appends to `out` (cleared first).
    void TakeDueClicks(double time, std::vector<std::string>& out);

    const std::vector<Step>& Steps() const { return steps_; }

private:
    std::vector<Step> steps_;
    std::size_t nextClick_ = 0;
};

}  // namespace app
