#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// What can still be trusted in a damaged save stream. The save file is
/// always laid out the way the store writes it (header, library, the record
/// class, the Keys array, the Values array, message end), and the writer
/// numbers its strings in order, so every element carries an id the walk can
/// predict: a byte that moved the walk off the records shows as a wrong id at
/// the next element. Pairs are taken by their array position only while both
/// arrays are still in step; the element read just before a break is dropped
/// as well, since a damaged length inside it is what causes a break.
class SaveSalvage {
public:
    struct Result {
        std::vector<std::pair<std::string, std::string>> pairs;
        /// Keys the stream declares (0 when even that is unreadable).
        std::size_t declared = 0;
        /// The whole structure read cleanly (damage, if any, lies inside texts).
        bool clean = false;
    };

    static Result Salvage(std::string_view bytes);
};
