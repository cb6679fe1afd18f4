#pragma once

#include <nlohmann/json.hpp>
#include <span>

#include "engine/scene/FieldLimit.h"

namespace engine {

class LoadContext;

/// Checks the numbers of one object's saved fields against its class's
/// limits (FieldLimit) before they are read into it.
class FieldLimits {
public:
    /// Records an error naming the field, the value and the range for each
    /// number outside its range; true when all are within.
    static bool Check(std::span<const FieldLimit> limits, const nlohmann::json& fields, LoadContext& context);
};

}  // namespace engine
