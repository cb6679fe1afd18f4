#pragma once

#include <vector>

#include "modes/endless/challenge.h"

/// The running set of endless missions: empty between sets, else three.
struct EndlessMissionHandler {
    std::vector<challenge> activeChallenges;
};
