#pragma once

#include <algorithm>
#include <string>

/// How hard one level's good run is, measured by playing its script again
/// with moved and shaken timings, and the grade and time to beat that follow.
/// The measures do not depend on the level's own grade or time to beat, so
/// writing these back into the level table leaves them as they were.
struct LevelGrade {
    // How the measures are taken; a summary taken otherwise is stale.
    static constexpr double ShiftStep = 0.05;     ///< s, the step of the shift search
    static constexpr double MaxShift = 1.0;       ///< s, the search stops here: a level this forgiving is easy
    static constexpr double JitterSpread = 0.25;  ///< s, each timed step moves by up to this, either way
    static constexpr double GasLift = 0.3;        ///< s, each shaken run also lets go of the gas this long once
    static constexpr int ShakenRuns = 20;         ///< runs with shaken timings
    static constexpr unsigned Seed = 20261219;    ///< of the shaken timings
    static constexpr int Grades = 8;              ///< Beginner to Extreme

    int gon = 0;
    int index = 0;
    std::string code;
    std::string name;
    std::string fingerprint;  ///< of the level and its script when measured
    bool racing = false;      ///< stars come from the place, there is no time star

    // The good run, the script as written.
    bool finished = false;
    std::string failure;  ///< why the good run did not finish
    double time = 0;
    int runStars = 0;  ///< the stars the run was given (a race's come from its place)
    int coinsCollected = 0;
    int coinsInLevel = 0;

    // What it takes.
    int inputs = 0;      ///< distinct controls the script holds
    int windows = 0;     ///< inputs the script times
    double earlier = 0;  ///< s, every timed step moved this much earlier still finishes (up to MaxShift)
    double later = 0;    ///< s, ... later
    int shakenRuns = 0;  ///< runs with shaken timings; 0 when the script times nothing
    int shakenFinished = 0;
    std::string shaken;  ///< each shaken run in order: 'f' finished, 'x' did not

    // Holding the gas and nothing else.
    bool gasOnlyFinished = false;
    double gasOnlyTime = 0;

    double Tolerance() const { return std::min(earlier, later); }
    /// The share of shaken runs that finished; 1 when there were none.
    double SuccessShare() const { return shakenRuns > 0 ? double(shakenFinished) / shakenRuns : 1.0; }

    /// 0 (the gas alone, nothing to time) to 100 (many timed inputs, no room
    /// for error, most shaken runs lost).
    double Score() const;
    /// The difficulty grade the measures give, 0 to 7.
    int Grade() const { return GradeOfScore(Score()); }
    /// The time to beat the good run asks for: its time and a margin, and
    /// under the gas-alone time where the good run is faster than that.
    double Target() const;
    /// The stars the good run earns against Target().
    int Stars() const;
    /// Holding the gas alone finishes within Target() on a level with a time star.
    bool GasOnlyStar() const { return !racing && gasOnlyFinished && gasOnlyTime <= Target(); }
    /// Fewer than half the shaken runs finish: the level is won by luck of timing.
    bool Gamble() const { return SuccessShare() < 0.5; }

    /// Times rounded as the summary writes them, so that what follows from
    /// them is the same before writing and after reading.
    void Round();

    static int GradeOfScore(double score);
    /// The scores of a grade's band, [low, high).
    static double BandLow(int grade);
    static double BandHigh(int grade);
};
