#pragma once

#include <string>

/// What is left of the publisher's login: the game runs locally, so the id stays empty.
class PlayfabLoginManager {
public:
    /// Always empty; the ghost files put it at the start of their names.
    static inline const std::string PlayfabID;
    static constexpr bool USE_PROD = true;
};
