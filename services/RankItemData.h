#pragma once

#include <string>
#include <utility>

namespace Common {

/// One row of the endless board: a name, a place from 1 and a score.
struct RankItemData {
    std::string name;
    int rank = 0;
    int score = 0;

    RankItemData() = default;
    RankItemData(std::string pname, int prank, int pscore) : name(std::move(pname)), rank(prank), score(pscore) {}
    bool operator==(const RankItemData&) const = default;
};

}  // namespace Common
