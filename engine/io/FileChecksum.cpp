/*
 * Ties a file's content to a one-line companion file holding its length and CRC-32. Encode and
 * Write produce the same line, one as a string and one in stack buffers, and Parse takes it apart
 * again, so a change of the format has to touch all three. Check reads the companion, parses it
 * and compares the length first, then the CRC.
 */
#include "engine/io/FileChecksum.h"

#include <array>
#include <charconv>
#include <climits>
#include <cstdio>

#include "engine/io/AtomicFile.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "sidestunt-sum 1 crc32 ";

// Entry i is what eight shift steps make of the byte i: each step shifts right and, when a 1 falls
// out, folds in the reflected polynomial. Entry 1 comes out as 0x77073096. Crc32 can then take a
// whole byte per step.
std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

/// The sidecar's length and CRC; false when the text is not exactly one sidecar line.
bool Parse(std::string_view text, std::uint32_t& crc, std::uint64_t& size) {
    if (!text.starts_with(kMagic) || !text.ends_with('\n')) return false;
    text.remove_prefix(kMagic.size());
    text.remove_suffix(1);
    constexpr std::string_view sizeMark = " size ";
    // Eight hex digits and the six characters of the mark make 14, so the text must be longer for
    // a decimal digit to follow; this also keeps the cuts below in range.
    if (text.size() <= 8 + sizeMark.size() || text.substr(8, sizeMark.size()) != sizeMark) return false;
    const std::string_view hex = text.substr(0, 8);
    const std::string_view decimal = text.substr(8 + sizeMark.size());
    if (hex.find_first_not_of("0123456789abcdef") != std::string_view::npos) return false;
    if (decimal.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const auto a = std::from_chars(hex.data(), hex.data() + hex.size(), crc, 16);
    // A decimal beyond 64 bits passes the digit check and is refused through the error code.
    const auto b = std::from_chars(decimal.data(), decimal.data() + decimal.size(), size);
    return a.ec == std::errc() && a.ptr == hex.data() + hex.size() && b.ec == std::errc() &&
           b.ptr == decimal.data() + decimal.size();
}

}  // namespace

std::uint32_t FileChecksum::Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = MakeTable();
    // Starting from all ones makes leading zero bytes count. Empty input gives 0, and "123456789"
    // gives 0xCBF43926.
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes) c = table[(c ^ static_cast<std::uint8_t>(b)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::filesystem::path FileChecksum::SidecarOf(const std::filesystem::path& file) {
    std::filesystem::path sidecar = file;
    sidecar += Suffix;
    return sidecar;
}

std::string FileChecksum::Encode(std::string_view bytes) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(Crc32(bytes)));
    return std::string(kMagic) + hex + " size " + std::to_string(bytes.size()) + "\n";
}

FileChecksum::Verdict FileChecksum::Check(const std::filesystem::path& file, std::string_view bytes,
                                          std::string& error) {
    const std::filesystem::path sidecar = SidecarOf(file);
    std::string text;
    switch (AtomicFile::Read(sidecar, MaxSidecarBytes, text, error)) {
        case AtomicFile::ReadStatus::Missing:
            error.clear();
            return Verdict::NoSidecar;
        case AtomicFile::ReadStatus::Ok:
            break;
        case AtomicFile::ReadStatus::TooLarge:
        case AtomicFile::ReadStatus::Failed:
            return Verdict::Unreadable;
    }
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    if (!Parse(text, crc, size)) {
        error = sidecar.string() + " is not a checksum line";
        return Verdict::Unreadable;
    }
    // Compared before the CRC, so a cut or grown file is reported by its length without hashing
    // it.
    if (size != bytes.size()) {
        error = file.string() + " holds " + std::to_string(bytes.size()) + " bytes, its checksum file says " +
                std::to_string(size);
        return Verdict::Mismatch;
    }
    if (crc != Crc32(bytes)) {
        error = file.string() + " does not match its checksum file " + sidecar.filename().string();
        return Verdict::Mismatch;
    }
    error.clear();
    return Verdict::Match;
}

bool FileChecksum::Write(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    // Name and line on the stack, so that a save inside a level's frames allocates nothing.
    char sidecar[PATH_MAX + 8];
    const int nameLength =
        std::snprintf(sidecar, sizeof sidecar, "%s%.*s", file.c_str(), static_cast<int>(Suffix.size()), Suffix.data());
    // snprintf returns the length the full name needs, so a value at or past the buffer size means
    // the name was cut; such a name takes the allocating path instead.
    if (nameLength < 0 || static_cast<std::size_t>(nameLength) >= sizeof sidecar) {
        return AtomicFile::Write(SidecarOf(file), Encode(bytes), error);
    }
    // 22 characters of magic, 8 of CRC, 6 of mark, at most 20 digits and the newline make 57, so
    // the line fits.
    char line[96];
    const int lineLength = std::snprintf(line, sizeof line, "%.*s%08x size %zu\n", static_cast<int>(kMagic.size()),
                                         kMagic.data(), static_cast<unsigned>(Crc32(bytes)), bytes.size());
    return AtomicFile::Write(sidecar, std::string_view(line, static_cast<std::size_t>(lineLength)), error);
}

}  // namespace engine
