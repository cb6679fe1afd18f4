#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// A sidecar beside a file ("<name>.sum") that holds the file's length and
/// CRC-32, so that a reader can tell a damaged file from a good one. CRC-32
/// catches every change confined to 32 consecutive bits, so every changed
/// byte, and a length change besides. The sidecar is one line of text:
/// "sidestunt-sum 1 crc32 <8 lower-case hex digits> size <decimal bytes>".
class FileChecksum {
public:
    static constexpr std::string_view Suffix = ".sum";
    /// A sidecar beyond this is not one.
    static constexpr std::size_t MaxSidecarBytes = 256;

    enum class Verdict { Match, Mismatch, NoSidecar, Unreadable };

    /// CRC-32 (IEEE 802.3, reflected, as zlib computes it).
    static std::uint32_t Crc32(std::string_view bytes);
    static std::filesystem::path SidecarOf(const std::filesystem::path& file);
    /// The sidecar's text for these bytes.
    static std::string Encode(std::string_view bytes);

    /// Compares `bytes` (the file's content) with the file's sidecar; `error`
    /// says why on Mismatch and Unreadable.
    static Verdict Check(const std::filesystem::path& file, std::string_view bytes, std::string& error);
    /// Writes the file's sidecar atomically.
    static bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& error);
};

}  // namespace engine
