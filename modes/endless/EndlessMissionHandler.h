#pragma once

#include <utility>
#include <vector>

#include "modes/endless/challenge.h"

/// The running set of endless missions: empty between sets, else three.
struct EndlessMissionHandler {
    std::vector<challenge> activeChallenges;
    /// Finished entries, emptied, whose storage the next set's entries take over:
    /// a new set made during the run allocates nothing.
    std::vector<challenge> spare;

    /// A fresh entry at the end of the set.
    challenge& Add() {
        if (spare.empty()) return activeChallenges.emplace_back();
        activeChallenges.push_back(std::move(spare.back()));
        spare.pop_back();
        return activeChallenges.back();
    }
    /// The set ended: its entries go back, emptied.
    void Clear() {
        for (challenge& c : activeChallenges) {
            c.tricks.clear();
            c.IsMultiChallenge = false;
            spare.push_back(std::move(c));
        }
        activeChallenges.clear();
    }
};
