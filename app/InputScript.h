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

/// What a UI step of a script does, once, to the object it names.
struct UiStep {
    enum class Kind { Click, Scroll, Type, Drag, Wheel };
    Kind kind = Kind::Click;
    std::string name;    ///< the object's name
    float position = 0;  ///< Scroll: the normalised position, 0..1
    std::string text;    ///< Type: the text typed
    /// Drag: where one finger goes down and how far it moves, in shares of the
    /// window from the bottom left; Wheel: the steps turned (dx), up positive.
    float x = 0, y = 0, dx = 0, dy = 0;
    bool operator==(const UiStep&) const = default;
};

/// A timeline of held controls and UI steps, in seconds of game time:
/// "0:gas;2.5:gas+flipf;3:none;4.0:click=BtnNext;5:scroll=Map:0.5;6:type=Name:Ann";
/// "7:drag=0.5,0.5:-0.2,0" drags one finger from the window's middle a fifth
/// of its width to the left (down, moved, lifted on three frames); "8:wheel=-2"
/// turns the mouse wheel two steps towards the user.
/// Each step holds its controls until the next step that names controls; a
/// UI step (click a button, scroll a scroll view to a normalised position,
/// type into an input field) acts once and leaves the held controls as they were.
class InputScript {
public:
    struct Step {
        double time = 0;
        bool setsControls = false;
        HeldControls controls;
        std::string click;         ///< object name of a button to press, "" for none
        std::optional<UiStep> ui;  ///< the UI step, for clicks too
    };

    /// Parses the text; on failure returns nullopt and sets `error`. Times
    /// must be finite, non-negative and never decrease.
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);

    /// The controls held at `time`.
    HeldControls ControlsAt(double time) const;
    /// Clicks whose time has come since the last call, in order; each once.
    /// Appends to `out` (cleared first).
    void TakeDueClicks(double time, std::vector<std::string>& out);
    /// UI steps (clicks, scrolls, typing) whose time has come since the last
    /// call, in order; each once. Appends to `out` (cleared first).
    void TakeDueUiSteps(double time, std::vector<UiStep>& out);

    const std::vector<Step>& Steps() const { return steps_; }

private:
    std::vector<Step> steps_;
    std::size_t nextClick_ = 0;
};

}  // namespace app
