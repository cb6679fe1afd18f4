#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Whole-file reads and writes that never leave a half-written file behind:
/// a write goes to a temporary file in the same folder, is flushed to the
/// device and then renamed over the old file, so a crash or a failing disk
/// leaves either the old or the new content. Reads are bounded in size.
class AtomicFile {
public:
    enum class ReadStatus { Ok, Missing, TooLarge, Failed };

    /// Replaces the file's content with `bytes`; on failure the old file is
    /// untouched, the temporary file is gone and `error` says why.
    static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& error);

    /// The whole file into `out` when it holds at most `maxBytes` bytes.
    static ReadStatus Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                           std::string& error);

    /// Renames the file to "<name>.<tag>-<yyyyMMdd-HHmmss>" (plus a counter
    /// when that is taken) in the same folder, so that nothing overwrites it.
    /// Returns the new path, or an empty one with `error` set.
    static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view tag, std::string& error);

    /// Test hook: the next Write fails after putting `bytes` bytes into its
    /// temporary file, as a full or failing disk would.
    static void FailNextWriteAt(std::size_t bytes);
};

}  // namespace engine
