#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

/// The one way the game reads a whole file: only a regular file (after
/// symbolic links) within a size cap. The file is opened without blocking and
/// inspected on the open descriptor before a byte is read, so a FIFO, a
/// device such as /dev/zero, a folder or a link loop is refused at once
/// instead of hanging or filling memory. Every refusal names the file.
class RegularFile {
public:
    enum class Status { Ok, Missing, TooLarge, NotRegular, Failed };

    /// The whole file into `out` when it is a regular file of at most `maxBytes` bytes;
    /// otherwise `out` is empty and `error` names the file and says why.
    static Status Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& out, std::string& error);
};

}  // namespace engine
