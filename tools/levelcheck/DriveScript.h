#pragma once

#include <optional>
#include <string>
#include <vector>

/// A timed list of held pedals, in seconds of game time since the start (the
/// clock of the game's --input, which plays it):
/// "0:gas;3.2:gas+flipb;4:gas". Each step holds until the next one.
class DriveScript {
public:
    struct Step {
        float time = 0;
        bool gas = false;
        bool brake = false;
        bool flipForward = false;
        bool flipBackward = false;
    };

    /// Nullopt, with `error` set, for an unknown control, a bad or negative
    /// time, or times that go backwards.
    static std::optional<DriveScript> Parse(const std::string& text, std::string& error);

    /// The step in force at `time`; an all-released step before the first.
    Step At(float time) const;
    const std::vector<Step>& Steps() const { return steps_; }

private:
    std::vector<Step> steps_;
};
