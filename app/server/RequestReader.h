#pragma once

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace server {

/// Reads the bodies of the six requests. A body is the client's form-escaped
/// JSON text: it is percent-decoded whole, bounded, parsed and then checked
/// against its path's exact members and types before anything uses it.
/// Every reader gives none, with the reason in `error`, for a bad body.
class RequestReader {
public:
    /// A decoded body beyond this is refused.
    static constexpr std::size_t kMaxBodyBytes = std::size_t{1} << 20;
    /// Each decoded byte takes at most three on the wire.
    static constexpr std::size_t kMaxWireBytes = 3 * kMaxBodyBytes + 64;
    static constexpr std::size_t kMaxIdLength = 64;
    /// Characters (code points), not bytes.
    static constexpr std::size_t kMaxNameLength = 32;

    struct Identity {
        std::string platformName;
        std::string platformID;
    };
    struct Upload {
        Identity who;
        int dataVersion = 0;
        int clearOrder = 0;
        /// The game data, written back compact.
        std::string gameData;
    };
    struct EndlessScore {
        Identity who;
        int score = 0;
        std::string playerName;
    };
    struct DailyRank {
        Identity who;
        std::array<std::string, 3> matchIds;
    };
    struct DailyResult {
        Identity who;
        double time = 0;
        bool win = false;
        std::string matchId;
    };

    /// "%xx" sequences to bytes, everything else as it stands; none for a broken sequence.
    static std::optional<std::string> PercentDecode(std::string_view text);
    /// Decoded, bounded and parsed; an object or none.
    static std::optional<nlohmann::json> Parse(std::string_view wireBody, std::string& error);

    static std::optional<Identity> Login(std::string_view body, std::string& error);
    static std::optional<Upload> UploadGameData(std::string_view body, std::string& error);
    static std::optional<Identity> EndlessRank(std::string_view body, std::string& error);
    static std::optional<EndlessScore> UploadEndlessRank(std::string_view body, std::string& error);
    static std::optional<DailyRank> DailyRankRequest(std::string_view body, std::string& error);
    static std::optional<DailyResult> UploadDailyRank(std::string_view body, std::string& error);

    /// 1 to 64 of [A-Za-z0-9_-].
    static bool IsId(std::string_view text);
    /// "yyyyMMdd@N": a real calendar date and a level number of 1 to 6 digits.
    static bool IsMatchId(std::string_view text);
    /// Code points in valid UTF-8; none when it is not.
    static std::optional<std::size_t> CodePoints(std::string_view text);
};

}  // namespace server
