#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/data/LoadContext.h"
#include "engine/data/SaveContext.h"
#include "engine/scene/TypeDesc.h"

namespace engine {

/// Reads and writes saved field values of any TypeDesc as JSON:
///   Bool true/false; Int, Int64, Enum integers only; Float, Double numbers
///   (non-finite ones as "Infinity", "-Infinity", "NaN"); String;
///   Vector2/3/4 [x, y(, z(, w))]; Quaternion [x, y, z, w] or {"euler": [x, y, z]};
///   Color [r, g, b, a], [r, g, b] or "#RRGGBB" / "#RRGGBBAA"; Rect [x, y, width, height];
///   Curve {"keys": [[time, value(, inTangent, outTangent)], ...],
///          "preWrap"/"postWrap": "Clamp" | "Loop" | "PingPong" | "ClampForever"};
///   ObjectRef a local id (0 or null for none); AssetRef a resource path ("" or null for none);
///   Array a JSON array; Struct an object of its fields;
///   CallbackList [{"target": localId | "asset": "path", "method": "Name", "arg": value}, ...].
/// Nothing here throws.
class JsonValues {
public:
    /// Reads `value` into `storage`, an instance of `type`. False when it
    /// does not fit; the errors, naming file and entry, are in `context`.
    static bool Read(const TypeDesc& type, const nlohmann::json& value, void* storage, LoadContext& context);
    /// Reads an object of named fields into `owner`. Fields it does not name
    /// keep their values; a name that is not a field is an error.
    static bool ReadFields(const std::vector<FieldDesc>& fields, const nlohmann::json& object, void* owner,
                           LoadContext& context);

    static nlohmann::json Write(const TypeDesc& type, const void* storage, const SaveContext& context);
    static nlohmann::json WriteFields(const std::vector<FieldDesc>& fields, const void* owner,
                                      const SaveContext& context);
};

}  // namespace engine
