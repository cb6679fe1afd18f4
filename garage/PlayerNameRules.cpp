/*
 * Trims, lowers and judges names without keeping any state; length is counted in UTF-8 characters,
 * while letter case and marks are handled byte by byte.
 */
#include "garage/PlayerNameRules.h"

#include <algorithm>

#include "engine/ui/Utf8.h"

std::string PlayerNameRules::Cut(std::string_view name) {
    std::size_t i = 0;
    // Next moves i past one whole character, so twelve two-byte letters end at i = 24.
    for (std::size_t count = 0; i < name.size() && count < kMaxLength; ++count) engine::Utf8::Next(name, i);
    return std::string(name.substr(0, i));
}

std::string PlayerNameRules::Lower(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

PlayerNameRules::Verdict PlayerNameRules::Judge(std::string_view name, const std::vector<std::string>& bannedNames) {
    if (engine::Utf8::Length(name) <= kTooShort) return Verdict::TooShort;
    if (name.find(":!>") != std::string_view::npos || name.find(",!>") != std::string_view::npos)
        return Verdict::HasMark;
    const std::string lower = Lower(name);
    // Only the name was lowered, so the banned entries must already be in lower case to match.
    if (std::find(bannedNames.begin(), bannedNames.end(), lower) != bannedNames.end()) return Verdict::Banned;
    return Verdict::Accepted;
}
