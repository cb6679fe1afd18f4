#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

/// A quick reader for the plain JSON our tools write: UTF-8 strings with the
/// short escapes, numbers, literals, arrays and objects. It builds the same
/// values nlohmann's parser builds (unsigned, signed and float numbers alike;
/// a repeated key keeps its last value) at a fraction of the cost, which
/// counts for the large UI templates read at every start. Anything else (a
/// \u escape, a byte order mark, text that is not UTF-8, a fault of any kind) gives
/// nullopt, and the caller parses with nlohmann, which also words the errors.
class JsonFastReader {
public:
    /// Arrays and objects nested deeper than this are left to nlohmann.
    static constexpr int MaxDepth = 128;

    static std::optional<nlohmann::json> Read(std::string_view text);
};

}  // namespace engine
