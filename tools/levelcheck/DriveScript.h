#pragma once

#include <optional>
#include <random>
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

    /// The script again in the text Parse reads, times to the millisecond.
    std::string ToText() const;
    /// Every step after the start moved by `delta` seconds (earlier when
    /// negative), never before the start nor before the step ahead of it.
    DriveScript Shifted(float delta) const;
    /// Every step after the start moved by its own draw from [-spread, spread],
    /// the order of the steps kept: a player who presses a little early or late.
    DriveScript Jittered(std::mt19937& random, float spread) const;
    /// The gas let go from `at` for `length` seconds, everything else held as
    /// before: a thumb that slips off the pedal for a moment.
    DriveScript WithGasLift(float at, float length) const;

    /// How many of the four controls the script ever holds.
    int DistinctControls() const;
    /// Moments after the start when the script changes to something else than
    /// the gas alone: each is an input a player must time.
    int TimedWindows() const;

private:
    std::vector<Step> steps_;
};
