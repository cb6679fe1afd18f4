#pragma once

#include <cstddef>

class CupDataSO;

/// The running cup's results. Only the reset the game manager calls exists so far.
class CupResults {
public:
    void ResetCupResultsForNewRace(const CupDataSO* cupData);
    std::size_t RaceCount() const { return races_; }

private:
    std::size_t races_ = 0;
};
