#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/MyTimeUtils.h"
#include "core/PlayerData.h"

/// The profile as it is saved: wallet, save time, progress record and name.
/// Its JSON text is what the save store keeps under the snapshot key.
struct SnapShot {
    int Coins = 0;
    int Gems = 0;
    /// The local time of the save.
    Common::MyTimeUtils::LocalDateTime TimeStamp{};
    ::PlayerData PlayerData;
    std::string PlayerName;

    /// Members in declaration order, nested records as objects. Indented is
    /// the save store's form; the cloud copy is written without white space.
    std::string ToJson(bool indented = true) const;
    /// The text ToJson gives for these members, written into `out` (its storage
    /// kept): the profile's save writes the live record this way, without a copy.
    static void WriteJson(std::string& out, int coins, int gems, const Common::MyTimeUtils::LocalDateTime& timeStamp,
                          const ::PlayerData& playerData, std::string_view playerName, bool indented = true);
    /// Strict: text that is not JSON, a member of the wrong type or a value
    /// out of range gives none and the reason in `error`. Missing members keep
    /// their defaults, members the record does not have are skipped, and null
    /// reads as an empty list, dictionary, record or text.
    static std::optional<SnapShot> FromJson(std::string_view json, std::string* error = nullptr);

    /// Invariant general format, shortest text that reads back to the same
    /// value, no decimal point forced: 12, 42.5, 1E-05.
    static std::string FloatToJson(float value);
    /// As FloatToJson for doubles, but always with a decimal point or an exponent: 12.0.
    static std::string DoubleToJson(double value);
    /// "MM/dd/yyyy HH:mm:ss".
    static std::string TimeStampToString(const Common::MyTimeUtils::LocalDateTime& value);
    /// The same into `text`; the view points into it.
    static std::string_view TimeStampText(const Common::MyTimeUtils::LocalDateTime& value, char (&text)[32]);
    /// The invariant form, or the ISO form "yyyy-MM-ddTHH:mm:ss" (a fraction and a zone are ignored).
    static std::optional<Common::MyTimeUtils::LocalDateTime> ParseTimeStamp(std::string_view text);

    bool operator==(const SnapShot&) const = default;
};
