#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Whole-file reads and writes that never leave a half-written file behind:
/// a write goes to a temporary file in the same folder, is flushed to the
/// device and then renamed over the old file, so a crash or a failing disk
/// leaves either the old or the new content. Reads are bounded in size.
class AtomicFile {
public:
    enum class ReadStatus { Ok, Missing, TooLarge, Failed };
    /// What a power cut right after a write may cost. Both keep the file whole
    /// (the old or the new content); Durable also syncs the folder so the new
    /// name survives, which costs a second journal commit. Files that are
    /// cheaply made again (a ghost drive) take Replace.
    enum class Durability { Durable, Replace };

    /// Replaces the file's content with `bytes` (one write, the data synced,
    /// then a rename); on failure the old file is untouched, the temporary
    /// file is gone and `error` says why.
    static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                      Durability durability = Durability::Durable);
    /// The same for a path given as text; a write that succeeds allocates nothing
    /// (the profile's save runs inside a level's frames).
    static bool Write(const char* path, std::string_view bytes, std::string& error,
                      Durability durability = Durability::Durable);

    /// What a temporary file's name adds to the target's: "<name>.tmp-<pid>-<n>".
    static constexpr std::string_view kTempMark = ".tmp-";

    /// The whole file into `out` when it is a regular file of at most `maxBytes`
    /// bytes (RegularFile::Read: no FIFO, device, folder or link loop).
    static ReadStatus Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                           std::string& error);

    /// Renames the file to "<name>.<tag>-<yyyyMMdd-HHmmss>" (plus a counter
    /// when that is taken) in the same folder, so that nothing overwrites it.
    /// Returns the new path, or an empty one with `error` set.
    static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view tag, std::string& error);

    /// True for the name of one of Write's temporary files; `pid` is the writer's process.
    static bool IsTemporaryName(std::string_view name, long& pid);

    /// Deletes the temporary files that writes killed part-way left in `folder`
    /// (those of processes that no longer run); returns what it deleted.
    static std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::filesystem::path& folder);

    /// Test hook: the next Write fails after putting `bytes` bytes into its
    /// temporary file, as a full or failing disk would.
    static void FailNextWriteAt(std::size_t bytes);
};

}  // namespace engine
