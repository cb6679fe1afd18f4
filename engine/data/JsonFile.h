#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

/// Parsing of whole JSON documents without exceptions.
class JsonFile {
public:
    /// Arrays and objects nested deeper than this are refused.
    static constexpr int MaxDepth = 128;

    /// The parsed text, or nullopt with "parse error at line L, column C: ...".
    static std::optional<nlohmann::json> Parse(const std::string& text, std::string& error);
    /// Reads (bounded, see Resources::ReadFile) and parses a file.
    static std::optional<nlohmann::json> Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
