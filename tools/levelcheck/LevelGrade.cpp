#include "tools/levelcheck/LevelGrade.h"

#include <cmath>

namespace {

// The lowest score of each grade above Beginner. A run that only holds the gas
// and survives a moment off it scores 0; one timed flip with a second of room
// either way about 10; a flip with half a second of room about 25; a tenth of a
// second of room with a third of the shaken runs lost about 55.
constexpr double kBandStarts[LevelGrade::Grades] = {0, 3, 12, 20, 27, 35, 45, 53};

}  // namespace

double LevelGrade::Score() const {
    if (!finished) return 100;
    // Each further control and each timed moment is one more thing to get right.
    const double timing = std::clamp(((inputs - 1) + windows) / 6.0, 0.0, 1.0);
    const double tight = 1 - std::clamp(Tolerance() / MaxShift, 0.0, 1.0);
    const double luck = 1 - SuccessShare();
    return 100 * (0.3 * timing + 0.35 * tight + 0.35 * luck);
}

int LevelGrade::GradeOfScore(double score) {
    int grade = 0;
    while (grade + 1 < Grades && score >= kBandStarts[grade + 1]) ++grade;
    return grade;
}

double LevelGrade::BandLow(int grade) { return kBandStarts[std::clamp(grade, 0, Grades - 1)]; }

double LevelGrade::BandHigh(int grade) {
    grade = std::clamp(grade, 0, Grades - 1);
    return grade + 1 < Grades ? kBandStarts[grade + 1] : 100.0;
}

void LevelGrade::Round() {
    auto round = [](double& v) { v = std::round(v * 1000) / 1000; };
    round(time);
    round(earlier);
    round(later);
    round(gasOnlyTime);
}

double LevelGrade::Target() const {
    if (!finished) return 0;
    // A margin for a run a little worse than the script's, in half seconds.
    const double margin = std::max(0.5, 0.05 * time);
    double target = std::ceil((time + margin) * 2 - 1e-9) / 2;
    // Where the gas alone is slower but would still make that, the target
    // sits between the two, in tenths: the time star asks for the good run.
    if (gasOnlyFinished && gasOnlyTime <= target && gasOnlyTime >= time + 0.2)
        target = std::floor((time + gasOnlyTime) / 2 * 10 + 1e-9) / 10;
    return target;
}

int LevelGrade::Stars() const {
    if (!finished) return 0;
    if (racing) return runStars;
    return 1 + (time <= Target() ? 1 : 0) + (coinsCollected >= coinsInLevel ? 1 : 0);
}
