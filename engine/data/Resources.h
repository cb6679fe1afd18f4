#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Read access to the resource folder. The root starts as the
/// SIDESTUNT_RESOURCE_DIR this library was built with, else "resources" in
/// the working directory; an executable told of another folder calls
/// SetRoot. Main thread only.
class Resources {
public:
    /// Files above this size are refused instead of being read into memory.
    static constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{64} << 20;

    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();

    /// The text of `<root>/<name>.json`, else `<root>/<name>.txt`, else
    /// `<root>/<name>`; nullopt when none exists (an unreadable one is logged).
    static std::optional<std::string> LoadText(std::string_view name);
    /// The file LoadText would read under `root`, if one exists.
    static std::optional<std::filesystem::path> Locate(const std::filesystem::path& root, std::string_view name);
    /// Reads a whole file; false with a message (without the file name) when
    /// it is missing, not a regular file, larger than MaxFileBytes or unreadable.
    static bool ReadFile(const std::filesystem::path& file, std::string& text, std::string& error);
    /// True for a non-empty relative path with no ".." part, so that it stays inside the root.
    static bool IsResourcePath(std::string_view path);
};

}  // namespace engine
