#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// The rules of a player name as the change-name panel applies them.
class PlayerNameRules {
public:
    /// The longest name, in characters (code points).
    static constexpr std::size_t kMaxLength = 12;
    /// Names of this many characters or fewer are too short.
    static constexpr std::size_t kTooShort = 2;

    enum class Verdict { Accepted, TooShort, HasMark, Banned };

    /// The first kMaxLength characters; a UTF-8 sequence is never cut.
    static std::string Cut(std::string_view name);
    /// ASCII letters in lower case; other bytes as they stand.
    static std::string Lower(std::string_view name);
    /// Too short, then the marks ":!>" and ",!>", then an exact banned word.
    static Verdict Judge(std::string_view name, const std::vector<std::string>& bannedNames);
};
