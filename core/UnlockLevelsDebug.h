#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

/// A developer's switch that opens every level column.
class UnlockLevelsDebug : public engine::Behaviour {
public:
    static void Describe(engine::Fields<UnlockLevelsDebug>& f) {
        f.Method("UnlockLevels", &UnlockLevelsDebug::UnlockLevels);
    }

    /// More columns than any level table has.
    static constexpr int kAllColumns = 500;

    void UnlockLevels();
};
