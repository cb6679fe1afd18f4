#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/levelcheck/LevelDrive.h"
#include "tools/levelcheck/LevelGrade.h"

/// Takes a level's measures by playing it again and again: its good run, the
/// gas alone, the good run with every timed input moved earlier and later
/// step by step until it fails, and the good run with seeded random shakes of
/// its timings.
class LevelGrader {
public:
    struct Job {
        int gon = 0;
        std::string script;       ///< the level's good run
        std::string name;         ///< the table's name, "" when it has none
        std::string fingerprint;  ///< of the level and script, carried into the grade
    };

    /// Measures one level in this process, one run after another.
    static LevelGrade Measure(const Job& job, const LevelDrive::Options& base);

    /// Measures each level in a child process of its own, at most `parallel`
    /// at a time (a game session owns process-wide state, so runs do not share
    /// a process across threads). `done` hears of each level as it finishes,
    /// with the seconds its measuring took. Results are in the jobs' order.
    static std::vector<LevelGrade> MeasureApart(const std::vector<Job>& jobs, const LevelDrive::Options& base,
                                                int parallel,
                                                const std::function<void(const LevelGrade&, double)>& done);

    /// A cheap replay of committed measures: the good run and the gas alone
    /// again (time within 0.1 s, the same stars), and the good run moved half
    /// its tolerance either way, well inside where it was seen to finish. The
    /// differences, one line each; none when the measures still hold.
    static std::vector<std::string> Resample(const Job& job, const LevelGrade& committed,
                                             const LevelDrive::Options& base);
};
