#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::test {

/// Builds binary streams by hand, record by record, as the format lays them out.
class NrbfBytes {
public:
    NrbfBytes& U8(int value) {
        bytes_.push_back(static_cast<char>(value));
        return *this;
    }
    NrbfBytes& I32(std::int64_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) U8(static_cast<int>((bits >> shift) & 0xFF));
        return *this;
    }
    /// A length-prefixed string (lengths below 128 take one byte).
    NrbfBytes& Str(std::string_view text) {
        std::size_t length = text.size();
        while (length >= 0x80) {
            U8(static_cast<int>((length & 0x7F) | 0x80));
            length >>= 7;
        }
        U8(static_cast<int>(length));
        bytes_.append(text);
        return *this;
    }
    NrbfBytes& Raw(std::string_view bytes) {
        bytes_.append(bytes);
        return *this;
    }
    /// Serialization header with root id `root`, header id -1, version 1.0.
    NrbfBytes& Header(int root = 1, int major = 1) { return U8(0).I32(root).I32(-1).I32(major).I32(0); }
    NrbfBytes& Library(int id, std::string_view name = "Lib") { return U8(12).I32(id).Str(name); }
    NrbfBytes& String(int id, std::string_view text) { return U8(6).I32(id).Str(text); }
    NrbfBytes& Reference(int id) { return U8(9).I32(id); }
    NrbfBytes& End() { return U8(11); }

    const std::string& Get() const { return bytes_; }
    operator std::string_view() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace engine::test
